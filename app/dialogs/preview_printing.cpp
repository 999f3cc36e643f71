#include "app/dialogs/preview_printing.h"

#include "platform/desktop/prompts.h"
#include "platform/settings/write_failure.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tunvale::dialogs {

namespace {

const QString kAborted = QStringLiteral("用户取消操作！");
const QString kFailed = QStringLiteral("打印失败！");

// True for a pipe at `name` that nobody reads. Files and devices are not opened here.
bool isPipeNobodyReads(const QString& name)
{
    const QByteArray native = QFile::encodeName(name);
    struct stat info {
    };
    if (::stat(native.constData(), &info) != 0 || !S_ISFIFO(info.st_mode))
        return false;
    const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd < 0 && errno == ENXIO;
}

// The dialog tries the file it is to print to by opening it for writing, which waits for ever on a pipe
// that nobody reads. Such a pipe is refused before that check, with the reason, and the dialog stays up.
void refusePipesNobodyReads(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !file)
        return;
    // The box tells of a click before it tells the dialog to accept.
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [buttons, file](QAbstractButton* button) {
        if (buttons->buttonRole(button) != QDialogButtonBox::AcceptRole || !file->isEnabled()
            || !isPipeNobodyReads(file->text()))
            return;
        platform::Prompts::current().information(platform::WriteFailureText(kFailed, file->text(), ENXIO));
        // The acceptance that this click brings next is held back until the click is over.
        buttons->blockSignals(true);
        QTimer::singleShot(0, buttons, [buttons] { buttons->blockSignals(false); });
    });
}

bool showPrintDialog(QWidget* owner, QPrinter& printer, int pages, PrintRange& range)
{
    QPrintDialog dialog(&printer, owner);
    refusePipesNobodyReads(dialog);
    dialog.setMinMax(1, pages);
    dialog.setFromTo(range.from, range.to);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setCopyCount(range.copies);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.printRange() == QPrinter::PageRange) {
        range.from = printer.fromPage();
        range.to = printer.toPage();
    } else {
        range.from = 1;
        range.to = pages;
    }
    range.copies = printer.copyCount();
    return true;
}

} // namespace

PrintServices ProgramPrintServices()
{
    PrintServices services;
    services.dialog = showPrintDialog;
    services.target = [](QPrinter& printer) { return std::make_unique<PrinterTarget>(printer); };
    return services;
}

PreviewPrinting::PreviewPrinting(const RtfPrintPreview& pages, PrintServices services)
    : pages_(pages)
    , services_(std::move(services))
    , printer_(NewScorePrinter())
{
}

PreviewPrinting::~PreviewPrinting() = default;

PrintResult PreviewPrinting::printRTF(int Silent)
{
    const int pageCount = pages_.RtfPageCount;
    if (Silent == kSilent) {
        PrintCopies = 1;
        PrintFromPage = 1;
        PrintToPage = pageCount;
    } else {
        PrintRange range { 1, pageCount, 1 };
        if (!services_.dialog(services_.dialogOwner, *printer_, pageCount, range))
            return { PrintResult::Outcome::Cancelled, {} };
        PrintFromPage = std::clamp(range.from, 1, pageCount);
        PrintToPage = std::clamp(range.to, PrintFromPage, pageCount);
        PrintCopies = std::max(1, range.copies);
    }
    PrintResult result;
    for (int copy = 0; copy < PrintCopies; ++copy) {
        const PrintResult run = PrintPages();
        if (run.outcome == PrintResult::Outcome::Printed)
            continue;
        result = run;
        // A job the print system cancelled leaves the next copy to run; a printer that failed once
        // fails again.
        if (run.outcome == PrintResult::Outcome::Failed)
            break;
    }
    return result;
}

PrintResult PreviewPrinting::PrintPages()
{
    std::unique_ptr<PrintTarget> target = services_.target(*printer_);
    const auto failed
        = [](const QString& message, PrintResult::Outcome outcome = PrintResult::Outcome::Failed) {
              platform::Prompts::current().information(message);
              return PrintResult { outcome, message };
          };
    if (!target->beginDocument())
        return failed(target->failureText(kFailed));
    for (int page = PrintFromPage; page <= PrintToPage; ++page) {
        if (page > PrintFromPage && !target->newPage()) {
            target->endDocument();
            return failed(target->failureText(kFailed));
        }
        pages_.PrintRtfPage(page, PageMargins(page), target->painter(), target->target());
    }
    switch (target->endDocument()) {
    case DocumentEnd::Printed:
        return {};
    case DocumentEnd::Aborted:
        return failed(kAborted, PrintResult::Outcome::Aborted);
    case DocumentEnd::Failed:
        break;
    }
    return failed(target->failureText(kFailed));
}

} // namespace tunvale::dialogs
