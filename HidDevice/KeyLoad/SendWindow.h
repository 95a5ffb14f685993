#pragma once

#include <cstdint>
#include <memory>

#include "HidDevice/KeyLoad/KeyLoadServices.h"
#include "HidDevice/KeyLoad/SendTask.h"
#include "platform/ui/SHostDialog.h"

namespace SOUI {
class SProgress;
}

// The modal transfer window ("LAYOUT:XML_SENDDATA"): it starts the worker
// when it opens, shows the bytes acknowledged in its progress bar
// "mood_effect", and closes itself when the worker posts WM_SEND_DONE,
// whatever the result (DoModal then returns IDCANCEL). The user cannot close
// it: WM_CLOSE (Alt+F4), commands from "btn_close" and the commands IDOK and
// IDCANCEL are consumed.
//
// Each progress message only sets the bar's value; the host coalesces the
// repaints, so the up to 43,750 messages of a transfer keep the UI thread
// free.
class SendWindow final : public SOUI::SHostDialog {
public:
    // data (byteCount bytes, before the key limit) is borrowed for the life
    // of the process; keyNumber is 1, 2 or 3.
    SendWindow(const uint8_t* data, int byteCount, uint16_t keyNumber, const KeyLoadServices& services);
    // Waits for a worker that has ended, or hands one still running to
    // services.workers; then frees the task.
    ~SendWindow() override;

    SOUI::SProgress* GetProgress() const { return progress_; }

protected:
    void OnInitDialog() override;
    bool OnWindowMessage(SOUI::UINT msg, SOUI::WPARAM wParam, SOUI::LPARAM lParam, SOUI::LRESULT& result) override;
    bool HandleEvent(SOUI::EventArgs& evt) override;

private:
    const uint8_t* const data_;
    const int byteCount_;
    const uint16_t keyNumber_;
    const KeyLoadServices services_;
    std::unique_ptr<SendTask> task_;
    SOUI::SProgress* progress_ = nullptr;
    bool workerDone_ = false;
};
