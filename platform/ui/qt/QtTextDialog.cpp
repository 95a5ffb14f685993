// The one-line text dialog with Qt's input dialog.
#include "platform/ui/STextDialog.h"

#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"
#include "platform/ui/qt/QtHostWidget.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace SOUI {

namespace {

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

void AskForText(HWND owner, std::string_view title, std::string_view label, std::string_view initial,
                std::function<void(std::optional<std::string>)> done)
{
    SApplication* app = SApplication::Instance();
    SHostWnd* host = (owner && app) ? app->HostFromHandle(owner) : nullptr;
    auto* dialog = new QInputDialog(host ? qt::HostWidgetOf(*host) : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(ToQString(title));
    dialog->setLabelText(ToQString(label));
    dialog->setTextValue(ToQString(initial));
    // Called once: accepted or not, the dialog finishes once.
    auto pending = std::make_shared<std::function<void(std::optional<std::string>)>>(std::move(done));
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, pending](int result) {
        std::optional<std::string> text;
        if (result == QDialog::Accepted)
            text = dialog->textValue().toStdString();
        if (*pending)
            std::exchange(*pending, nullptr)(std::move(text));
    });
    dialog->open();
}

} // namespace SOUI
