#include "HidDevice/KeyLoad/SendWindow.h"

#include "HidDevice/KeyLoad/SendWorkers.h"
#include "HidDevice/LogError.h"
#include "platform/core/WindowHandles.h"
#include "platform/ui/SEvents.h"
#include "platform/ui/SProgress.h"

namespace {

constexpr std::string_view kLayout = "LAYOUT:XML_SENDDATA";
constexpr std::string_view kProgressName = "mood_effect";
constexpr std::string_view kCloseButtonName = "btn_close";

} // namespace

SendWindow::SendWindow(const uint8_t* data, int byteCount, uint16_t keyNumber, const KeyLoadServices& services)
    : SHostDialog(kLayout), data_(data), byteCount_(byteCount), keyNumber_(keyNumber), services_(services)
{}

SendWindow::~SendWindow()
{
    // A joinable std::thread must not be destroyed, as that terminates the program. After
    // WM_SEND_DONE the worker has nothing left to do, so the join is brief; before it, the thread
    // is moved to the keeper instead of blocking here.
    if (task_ && task_->thread.joinable()) {
        if (!workerDone_ && services_.workers)
            services_.workers->Adopt(std::move(task_->thread));
        else
            task_->thread.join();
    }
}

void SendWindow::OnInitDialog()
{
    // Looked up before the worker starts; may be null, so the handlers test it.
    progress_ = FindChildByName<SOUI::SProgress>(kProgressName);
    auto task = std::make_unique<SendTask>();
    task->keyNumber = keyNumber_;
    task->data = data_;
    task->byteCount = byteCount_;
    task->window = GetHwnd();
    task->manager = services_.manager;
    task->post = services_.post ? services_.post : SendPostFn(&SOUI::PostMessage);
    if (!task->manager || !StartSendTask(*task)) {
        EndDialog(SOUI::IDCANCEL);
        if (services_.showError)
            services_.showError(GetHwnd(), "创建线程失败", "错误");
        else
            LogError("Create thread failed");
        return;
    }
    // Stored only after a successful start, so after a failure the destructor finds no thread to
    // wait for.
    task_ = std::move(task);
}

bool SendWindow::OnWindowMessage(SOUI::UINT msg, SOUI::WPARAM wParam, SOUI::LPARAM lParam, SOUI::LRESULT& result)
{
    switch (msg) {
    case WM_SEND_BEGIN:
        if (progress_) {
            progress_->SetRange(0, static_cast<int>(lParam));
            progress_->SetValue(0);
        }
        result = 0;
        return true;
    case WM_SEND_PROGRESS:
        if (progress_)
            progress_->SetValue(static_cast<int>(wParam));
        result = 0;
        return true;
    case WM_SEND_DONE:
        workerDone_ = true;
        EndDialog(SOUI::IDCANCEL);
        result = 0;
        return true;
    case SOUI::WM_CLOSE: result = 0; return true;
    case SOUI::WM_COMMAND:
        if (SOUI::LOWORD(wParam) == SOUI::IDOK || SOUI::LOWORD(wParam) == SOUI::IDCANCEL) {
            result = 0;
            return true;
        }
        break;
    default: break;
    }
    return SHostDialog::OnWindowMessage(msg, wParam, lParam, result);
}

bool SendWindow::HandleEvent(SOUI::EventArgs& evt)
{
    if (evt.GetID() == SOUI::EventCmd::EventID
        && (evt.NameFrom() == kCloseButtonName || evt.IdFrom() == SOUI::IDOK || evt.IdFrom() == SOUI::IDCANCEL)) {
        evt.handled = true;
        return true;
    }
    return SHostDialog::HandleEvent(evt);
}
