/*
 * Tests PreviewPrinting's print flow in two ways. The fixture lays out a four-page score and
 * prints it through a scripted dialog into RecordingTarget, which paints each page into a 96 dpi
 * image, so tests can count documents and pages and find where ink starts. Other tests print
 * through a real QPrinter into PDF files and read them back with the pdfinfo, pdftotext, pdffonts
 * and pdftoppm tools. The file tests check that a failed print leaves the old file untouched and
 * names the path and the reason, and that the dialog refuses a pipe nobody reads.
 */
#include "app/dialogs/preview_printing.h"
#include "platform/desktop/notation_fonts.h"
#include "tests/dialogs/ink.h"
#include "tests/dialogs/paged_score.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>

using namespace tunvale;
using namespace tunvale::testing;
using dialogs::DocumentEnd;
using dialogs::PreviewPrinting;
using dialogs::PrintRange;
using dialogs::PrintResult;
using Outcome = dialogs::PrintResult::Outcome;
using tunvale::testing::readAll;
using tunvale::testing::writeAll;

namespace {

// Keeps every document as pictures of its pages at 96 dpi.
struct Recording {
    // Gets one entry per beginDocument, and each entry gets one image per page.
    std::vector<std::vector<QImage>> documents;
    // Makes beginDocument fail before any document is added, so a test can see a print that never
    // opens.
    bool refuseToOpen = false;
    std::vector<DocumentEnd> ends; // how each document ends; Printed when not given
};

// A print target that keeps its output in a Recording the fixture owns, so the recording outlives
// each target the print makes.
class RecordingTarget final : public dialogs::PrintTarget
{
public:
    explicit RecordingTarget(Recording& recording)
        : recording_(recording)
    {
    }

    bool beginDocument() override
    {
        if (recording_.refuseToOpen)
            return false;
        // The empty document is added before newPage runs, because newPage appends to the last
        // document; a begun document therefore always has at least one page.
        recording_.documents.emplace_back();
        return newPage();
    }
    QPainter& painter() override { return painter_; }
    dialogs::RtfTarget target() const override
    {
        // 96 / 1440 converts twips to pixels, so one pixel is 15 twips.
        return { QSizeF(kPageWidth, kPageHeight), 96 / 1440.0, true };
    }
    bool newPage() override
    {
        // The painter is ended before push_back, because push_back may move the images it would
        // still be painting on.
        if (painter_.isActive())
            painter_.end();
        // 794 by 1123 pixels is A4 at 96 dpi.
        QImage page(794, 1123, QImage::Format_RGB32);
        page.fill(Qt::white);
        recording_.documents.back().push_back(page);
        return painter_.begin(&recording_.documents.back().back());
    }
    DocumentEnd endDocument() override
    {
        painter_.end();
        const size_t index = recording_.documents.size() - 1;
        // Ends are looked up by document index. With ends = { Aborted, Printed }, the first copy
        // ends Aborted and the second Printed; any document past the list ends Printed.
        return index < recording_.ends.size() ? recording_.ends[index] : DocumentEnd::Printed;
    }

private:
    Recording& recording_;
    QPainter painter_;
};

class Printing : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { platform::loadNotationFonts(); }

    void SetUp() override
    {
        // The margins are 720 twips on the first page and 1440 on later pages, which the tests
        // check through ink tops.
        FillSong(score, 40, 600); // four pages
        pages.FormatRtfPages(*score.document(), QSizeF(kPageWidth, kPageHeight), { 0, 720, 0, 1440 });
    }

    // Prints with a dialog that answers `answer` (none: cancelled) into a recording.
    PrintResult print(int silent, std::optional<PrintRange> answer)
    {
        dialogs::PrintServices services;
        // Records the range and page count the dialog opened with before overwriting them with the
        // answer; no answer returns false, as a cancel.
        services.dialog = [&, answer](QWidget*, QPrinter&, int count, PrintRange& range) {
            dialogShownWith = { range.from, range.to, count };
            if (answer)
                range = *answer;
            return answer.has_value();
        };
        // Every target the print asks for writes into the one fixture recording.
        services.target = [this](QPrinter&) { return std::make_unique<RecordingTarget>(recording); };
        PreviewPrinting printing(pages, services);
        return printing.printRTF(silent);
    }

    ScopedPrompts prompts;
    platform::RichTextBox score;
    dialogs::RtfPrintPreview pages;
    Recording recording;
    std::optional<std::tuple<int, int, int>> dialogShownWith;
};

// Returns only standard output, after waiting at most 30 seconds; a missing tool gives empty text,
// which fails the checks that read it.
QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Prints the pages through the real printer into the PDF at `pdf`, all of them or the range chosen.
PrintResult PrintToPdfFile(
    const dialogs::RtfPrintPreview& pages, const QString& pdf, std::optional<PrintRange> chosen = {})
{
    dialogs::PrintServices services;
    // Turning the printer to PDF output with a file name makes PrinterTarget write that file
    // instead of using a printer.
    services.dialog = [&](QWidget*, QPrinter& printer, int, PrintRange& range) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (chosen)
            range = *chosen;
        return true;
    };
    services.target = [](QPrinter& printer) { return std::make_unique<dialogs::PrinterTarget>(printer); };
    PreviewPrinting printing(pages, services);
    return printing.printRTF(0);
}

Outcome PrintToPdf(
    const dialogs::RtfPrintPreview& pages, const QString& pdf, std::optional<PrintRange> chosen = {})
{
    return PrintToPdfFile(pages, pdf, chosen).outcome;
}

} // namespace

TEST_F(Printing, EachCopyIsADocumentOfTheChosenRange)
{
    // Here the range is pages 2 to 3 with 2 copies, so the print makes two documents of two pages
    // each.
    const PrintResult result = print(0, PrintRange { 2, 3, 2 });
    EXPECT_EQ(result.outcome, Outcome::Printed);
    // The dialog opened on the full range 1 to 4 of the 4 pages.
    EXPECT_EQ(dialogShownWith, std::make_tuple(1, 4, 4));
    ASSERT_EQ(recording.documents.size(), 2u);
    for (const auto& document : recording.documents) {
        ASSERT_EQ(document.size(), 2u);
        // A range that starts at page 2 starts it 1440 twips down, as every page after the first.
        EXPECT_GE(InkBounds(document[0]).top(), 1440 / 15);
        // Ink must start between 1440 / 15 = 96 and (1440 + 600) / 15 = 136 pixels from the top.
        EXPECT_LT(InkBounds(document[0]).top(), (1440 + 600) / 15);
    }
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(Printing, SilentPrintsAllOnceAndCancelPrintsNothing)
{
    // A silent print never calls the dialog and prints all four pages once, with ink starting at
    // 720 / 15 = 48 pixels or lower.
    EXPECT_EQ(print(PreviewPrinting::kSilent, std::nullopt).outcome, Outcome::Printed);
    EXPECT_FALSE(dialogShownWith);
    ASSERT_EQ(recording.documents.size(), 1u);
    ASSERT_EQ(recording.documents[0].size(), 4u);
    EXPECT_GE(InkBounds(recording.documents[0][0]).top(), 720 / 15);
    EXPECT_LT(InkBounds(recording.documents[0][0]).top(), (720 + 600) / 15);

    recording.documents.clear();
    // A dialog with no answer gives Cancelled, with no document and no prompt.
    EXPECT_EQ(print(0, std::nullopt).outcome, Outcome::Cancelled);
    EXPECT_TRUE(recording.documents.empty());
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(Printing, FailuresAreToldAndAnAbortedCopyLeavesTheNextToRun)
{
    recording.ends = { DocumentEnd::Aborted, DocumentEnd::Printed };
    // The first copy is aborted, yet the second still begins, so both documents exist and the
    // result is Aborted.
    PrintResult result = print(0, PrintRange { 1, 4, 2 });
    EXPECT_EQ(result.outcome, Outcome::Aborted);
    EXPECT_EQ(recording.documents.size(), 2u);
    EXPECT_EQ(prompts->texts(), QStringList { "用户取消操作！" });

    prompts->shown.clear();
    recording = {};
    recording.refuseToOpen = true;
    // With every open refused across three copies, the failure is shown once.
    result = print(0, PrintRange { 1, 4, 3 });
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.message, "打印失败！");
    EXPECT_EQ(prompts->texts(), QStringList { "打印失败！" }); // once, not once a copy
}

TEST_F(Printing, APdfHasTheScoreOnA4WithItsFontsEmbedded)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("score.pdf");
    ASSERT_EQ(PrintToPdf(pages, pdf), Outcome::Printed);

    const QString info = run("pdfinfo", { pdf });
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    const QString text = run("pdftotext", { "-enc", "UTF-8", pdf, "-" });
    EXPECT_TRUE(text.contains("小河流水"));
    EXPECT_TRUE(text.contains("流水弯弯第40行歌词"));
    const QString fonts = run("pdffonts", { pdf });
    // Finds the notation font's row and expects a whole word "yes" in it.
    const QStringList noteFont = fonts.split('\n').filter(QRegularExpression("^KORVA.Note "));
    ASSERT_FALSE(noteFont.isEmpty()) << fonts.toStdString();
    EXPECT_TRUE(noteFont[0].contains(QRegularExpression("\\byes\\b"))) << noteFont[0].toStdString();

    // pdftoppm names its pages page-1.png, page-2.png and so on.
    run("pdftoppm", { "-r", "96", "-png", pdf, dir.filePath("page") });
    const QImage first(dir.filePath("page-1.png"));
    const QImage second(dir.filePath("page-2.png"));
    ASSERT_FALSE(first.isNull());
    EXPECT_GE(InkBounds(first).top(), 720 / 15);
    EXPECT_LT(InkBounds(first).top(), (720 + 600) / 15);
    EXPECT_GE(InkBounds(second).top(), 1440 / 15);
    EXPECT_LT(InkBounds(second).top(), (1440 + 600) / 15);

    // The first page of a range 2 to 3 is page 2, 1440 twips down.
    ASSERT_EQ(PrintToPdf(pages, dir.filePath("range.pdf"), PrintRange { 2, 3, 1 }), Outcome::Printed);
    EXPECT_TRUE(run("pdfinfo", { dir.filePath("range.pdf") }).contains(QRegularExpression("Pages:\\s+2\\b")));
    run("pdftoppm",
        { "-r", "96", "-f", "1", "-l", "1", "-png", dir.filePath("range.pdf"), dir.filePath("range") });
    const QImage rangeFirst(dir.filePath("range-1.png"));
    EXPECT_GE(InkBounds(rangeFirst).top(), 1440 / 15);
    EXPECT_LT(InkBounds(rangeFirst).top(), (1440 + 600) / 15);
}

TEST_F(Printing, ACharacterAboveWhatPdfViewersDrawAsTextStillShowsInThePdf)
{
    platform::RichTextBox large;
    AddParagraph(large, QStringLiteral("上"));
    AddParagraph(large, QStringLiteral("X"), QStringLiteral("宋体"), 1500);
    AddParagraph(large, QStringLiteral("下"));
    dialogs::RtfPrintPreview largePages;
    largePages.FormatRtfPages(*large.document(), QSizeF(kPageWidth, kPageHeight), { 0, 720, 0, 1440 });
    ASSERT_EQ(largePages.RtfPageCount, 3);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("large.pdf");
    ASSERT_EQ(PrintToPdf(largePages, pdf), Outcome::Printed);
    run("pdftoppm", { "-r", "24", "-f", "2", "-l", "2", "-png", pdf, dir.filePath("page") });
    const QImage page(dir.filePath("page-2.png"));
    ASSERT_FALSE(page.isNull());
    // At 24 dpi, 4500 * 24 / 1440 = 75 pixels, so the ink must be taller than that.
    EXPECT_GT(InkBounds(page).height(), 4500 * 24 / 1440);
}

// A print to a file replaces it only with the whole document, and a failure says which file and why: the
// old file stays as it was and a device stays a device.
TEST_F(Printing, APrintToAFileReplacesItOnlyWhenTheDocumentIsWhole)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("score.pdf");
    // The old file is 200,000 bytes, larger than the PDF, so a complete output that starts with
    // %PDF and ends with %%EOF shows the file was replaced, not overwritten in place.
    ASSERT_TRUE(writeAll(pdf, QByteArray(200000, 'x')));
    ASSERT_EQ(PrintToPdf(pages, pdf), Outcome::Printed);
    const QByteArray printed = readAll(pdf);
    EXPECT_TRUE(printed.startsWith("%PDF") && printed.endsWith("%%EOF\n"));
    EXPECT_TRUE(run("pdfinfo", { pdf }).contains(QRegularExpression("Pages:\\s+4\\b")));

    // Writes that stop at 4,096 bytes, as on a disk that fills up.
    ASSERT_TRUE(writeAll(pdf, "%PDF old"));
    {
        // EFBIG is not among the reasons WriteErrorText names, so the message ends with the
        // system's own text.
        const tunvale::testing::FileSizeLimit limit(4096);
        const PrintResult full = PrintToPdfFile(pages, pdf);
        EXPECT_EQ(full.outcome, Outcome::Failed);
        // The printer keeps to itself why its writes stopped; the message says it all the same.
        EXPECT_EQ(full.message, "打印失败！\n" + pdf + u'\n' + QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
    EXPECT_EQ(readAll(pdf), "%PDF old");
    // No temporary file is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "score.pdf" });

    // The first path's folder is missing (ENOENT); the second path uses the PDF file as a folder
    // (ENOTDIR).
    std::vector<std::pair<QString, QString>> cases { { dir.filePath("missing/a.pdf"), "文件夹不存在。" },
        { pdf + "/a.pdf", "路径中的一部分是文件，不是文件夹。" } };
    const QString device = dir.filePath("full");
    // The device case runs only where MakeDevice succeeds.
    if (tunvale::testing::MakeDevice(device, true))
        cases.emplace_back(device, "磁盘已满。");
    for (const auto& [path, reason] : cases) {
        prompts->shown.clear();
        const QString message = "打印失败！\n" + path + u'\n' + reason;
        const PrintResult failed = PrintToPdfFile(pages, path);
        EXPECT_EQ(failed.outcome, Outcome::Failed) << path.toStdString();
        EXPECT_EQ(failed.message, message);
        EXPECT_EQ(prompts->texts(), QStringList { message });
    }
    // The device was written where it stands, not replaced by a file.
    EXPECT_FALSE(QFileInfo(device).isFile());
}

// The printer dialog tries the file it is to print to by opening it, which waits for ever on a pipe that
// nobody reads: such a pipe is refused before, with the reason, and the dialog stays up. A file passes
// through the dialog's own check as ever.
TEST_F(Printing, ThePrinterDialogRefusesAPipeThatNobodyReads)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("score.pdf");
    // The pipe has no reader, so opening it for writing would block.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const dialogs::PrintServices services = dialogs::ProgramPrintServices();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Print is pressed once; the dialog, still up a moment later, is cancelled, as is any question over it.
    int presses = 0;
    QTimer user;
    // Every 200 ms, rejects any message box on top; the print dialog is pressed once, then
    // rejected on a later tick.
    QObject::connect(&user, &QTimer::timeout, [&presses] {
        QWidget* shown = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(shown)) {
            question->reject();
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(shown)) {
            // Pressed after this tick, so that a question the press brings up meets the next one.
            if (presses++ == 0)
                QTimer::singleShot(0, dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                    &QAbstractButton::click);
            else
                dialog->reject();
        }
    });
    user.start(200);

    printer.setOutputFileName(pipe);
    PrintRange range { 1, 4, 1 };
    // A true result from stop() is taken as the dialog having waited for a reader on the pipe.
    tunvale::testing::FifoWatchdog watchdog(pipe, std::chrono::seconds(10));
    EXPECT_FALSE(services.dialog(nullptr, printer, 4, range));
    EXPECT_FALSE(watchdog.stop()) << "the dialog waited for a reader";
    EXPECT_EQ(prompts->texts(), QStringList { "打印失败！\n" + pipe + "\n没有程序或设备在读取这个位置。" });
    // Two presses means the pipe was refused with a message and the dialog was still up on the
    // next tick, so it was cancelled.
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());

    prompts->shown.clear();
    presses = 0;
    const QString pdf = dir.filePath("new.pdf");
    printer.setOutputFileName(pdf);
    // A new file passes on the first press, and the dialog's check leaves no file behind.
    EXPECT_TRUE(services.dialog(nullptr, printer, 4, range));
    EXPECT_EQ(printer.outputFileName(), pdf);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(prompts->shown.empty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
}
