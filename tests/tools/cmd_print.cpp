/*
 * Drives the print path of a main window loaded offscreen, with one command each for the
 * pagination listing, preview navigation with an optional screenshot, printing to PDF, the picture
 * and RTF exports, and a recorder run. Every command returns 2 on a usage error, 1 when loading or
 * its output fails, and 0 otherwise. The exports load the window through openWindowSavingTo, whose
 * save dialog always answers with the output path, then trigger a menu action inside
 * exportedQuietly, which wraps the current prompts in CountedPrompts for that one action.
 * print-pdf instead injects a scripted printer dialog and a LoggingTarget through MainFormServices
 * before the window loads.
 */
#include "tests/tools/command_registry.h"
#include "tests/tools/window_loading.h"

#include "app/dialogs/print_preview_window.h"
#include "app/dialogs/recorder_window.h"
#include "app/dialogs/score_picture.h"
#include "app/editor/parts/main_form_output.h"
#include "app/editor/window/main_form.h"
#include "app/editor/window/status_panels.h"
#include "app/frame/process_state.h"
#include "app/playback/playback_state.h"
#include "platform/desktop/prompts.h"
#include "platform/midi/midi_devices.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

// The print road in the real main window, offscreen: pagination, the preview, printing to PDF, the
// picture and RTF exports and the recording.
namespace {

using namespace tunvale;

// Builds a PrintPreviewWindow directly and never shows it, only to read its pagination: one
// "pages" line, then a line per page with its number, start and end character and height, then the
// last page's height; load and unload are paired around the reads.
int pages(const QStringList& args)
{
    if (args.size() != 1) {
        scoretool::err(QStringLiteral("usage: scoretool pages IN"));
        return 2;
    }
    const auto form = scoretool::LoadWindow(args[0]);
    if (!form)
        return 1;
    auto& output = form->part<editor::MainFormOutput>();
    // The output part is put in print mode before the preview is constructed and loaded, the same
    // order picture uses.
    output.PrintMode();
    dialogs::PrintPreviewWindow preview(output, {});
    preview.load();
    const dialogs::RtfPrintPreview& pagination = preview.pagination();
    scoretool::out(QStringLiteral("pages %1").arg(pagination.RtfPageCount));
    for (const dialogs::RtfPageInfo& page : pagination.RtfPages)
        scoretool::out(QStringLiteral("page %1 %2 %3 %4")
                           .arg(page.PageNo)
                           .arg(page.StartChar)
                           .arg(page.EndChar)
                           .arg(page.Height));
    scoretool::out(QStringLiteral("last %1").arg(pagination.RtfLastPageHeight));
    preview.unload();
    return 0;
}

// Writes one line per call: current page, the page and zoom combo texts, the column width, the
// vertical scroll value, then on or off for the four navigation buttons and the horizontal scroll
// bar; the two- and five-argument arg calls fill %2-%3 and %6-%10 in order.
void printPreviewState(const dialogs::PrintPreviewWindow& preview)
{
    const dialogs::PreviewNavigator& n = preview.navigator();
    scoretool::out(
        QStringLiteral(
            "page %1 item \"%2\" zoom %3 column %4 scroll %5 start %6 previous %7 next %8 end %9 hscroll %10")
            .arg(n.CurrentPage())
            .arg(preview.cboPage->currentText(), preview.cboPercent->currentText())
            .arg(n.columnWidth())
            .arg(preview.VScroll1->value())
            .arg(scoretool::onOff(preview.cmdStart->isEnabled()),
                scoretool::onOff(preview.cmdPrevious->isEnabled()),
                scoretool::onOff(preview.cmdNext->isEnabled()), scoretool::onOff(preview.cmdEnd->isEnabled()),
                scoretool::onOff(preview.HScroll1->isEnabled())));
}

// Opens the preview through the window's PrintPreview1 action, so the window under test is the one
// the output part holds, and prints its state after loading and again after each action.
int preview(const QStringList& args)
{
    const QString usage
        = QStringLiteral("usage: scoretool preview IN [zoom-in|zoom-out|first|previous|next|last|scroll "
                         "V|wheel-down|wheel-up]... "
                         "[--shot OUT.png]");
    if (args.isEmpty()) {
        scoretool::err(usage);
        return 2;
    }
    // Index 0 is the input file, so "--shot" counts only from index 1 on, and only when a path
    // follows it; the data output is set before the window loads.
    if (const qsizetype shot = args.indexOf(QStringLiteral("--shot")); shot > 0 && shot + 1 < args.size())
        scoretool::SetDataOutput(args[shot + 1]);
    const auto form = scoretool::LoadWindow(args[0]);
    if (!form)
        return 1;
    auto& output = form->part<editor::MainFormOutput>();
    form->action(QStringLiteral("PrintPreview1"))->trigger();
    dialogs::PrintPreviewWindow* shown = output.preview();
    if (!shown) {
        scoretool::err(QStringLiteral("no preview"));
        return 1;
    }
    printPreviewState(*shown);
    QString shot;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& action = args[i];
        // The --shot pair is consumed here so the loop does not treat the path as an action; the
        // last such pair wins.
        if (action == QStringLiteral("--shot") && i + 1 < args.size()) {
            shot = args[++i];
            continue;
        }
        // A "scroll" with no value after it fails its own test, falls to the final else and ends
        // as a usage error, as does any unknown word.
        if (action == QStringLiteral("zoom-in"))
            shown->clickToolbarButton(3);
        else if (action == QStringLiteral("zoom-out"))
            shown->clickToolbarButton(4);
        else if (action == QStringLiteral("first"))
            shown->cmdStart->click();
        else if (action == QStringLiteral("previous"))
            shown->cmdPrevious->click();
        else if (action == QStringLiteral("next"))
            shown->cmdNext->click();
        else if (action == QStringLiteral("last"))
            shown->cmdEnd->click();
        else if (action == QStringLiteral("scroll") && i + 1 < args.size())
            shown->VScroll1->setValue(args[++i].toInt());
        else if (action == QStringLiteral("wheel-down") || action == QStringLiteral("wheel-up")) {
            // Wheel-down sends a delta of -120 and wheel-up +120 to the navigator itself rather
            // than through a widget, so the window is refreshed by hand afterward.
            shown->navigator().wheel(action == QStringLiteral("wheel-down") ? -120 : 120);
            shown->refresh();
        } else {
            scoretool::err(usage);
            return 2;
        }
        printPreviewState(*shown);
    }
    if (!shot.isEmpty()) {
        // qWait processes events for 100 ms, letting pending updates reach the widget before it is
        // grabbed to a PNG.
        QTest::qWait(100);
        if (!shown->grab().save(shot)) {
            scoretool::err(QStringLiteral("cannot write %1").arg(shot));
            return 1;
        }
    }
    shown->close();
    return 0;
}

// The platform's PDF printer, telling each document it prints and counting those that failed.
class LoggingTarget final : public dialogs::PrintTarget
{
public:
    // from and to are held by reference, so beginDocument logs whatever range the dialog has
    // chosen by then, not the values at construction.
    LoggingTarget(QPrinter& printer, int& documents, int& failures, const int& from, const int& to)
        : printer_(printer)
        , documents_(documents)
        , failures_(failures)
        , from_(from)
        , to_(to)
    {
    }
    // Numbers each document through the shared counter before starting it, so the count includes
    // documents whose start failed.
    bool beginDocument() override
    {
        scoretool::out(QStringLiteral("document %1 pages %2-%3").arg(++documents_).arg(from_).arg(to_));
        return counted(printer_.beginDocument());
    }
    QPainter& painter() override { return printer_.painter(); }
    dialogs::RtfTarget target() const override { return printer_.target(); }
    bool newPage() override { return counted(printer_.newPage()); }
    dialogs::DocumentEnd endDocument() override
    {
        const dialogs::DocumentEnd end = printer_.endDocument();
        // Any end other than Printed adds a failure, but the end itself is returned unchanged to
        // the caller.
        counted(end == dialogs::DocumentEnd::Printed);
        return end;
    }
    QString failureText(const QString& message) const override { return printer_.failureText(message); }

private:
    // Adds one to the shared failure count when done is false and passes done through, so each
    // override can count and return in one expression.
    bool counted(bool done)
    {
        failures_ += done ? 0 : 1;
        return done;
    }

    // Every override delegates to this wrapper around the dialog's QPrinter.
    dialogs::PrinterTarget printer_;
    int& documents_;
    int& failures_;
    const int& from_;
    const int& to_;
};

// Options are read in pairs from index 2; a trailing unpaired word is ignored, an unknown flag is
// a usage error, and a non-numeric value becomes 0, which leaves from or to unset.
int printPdf(const QStringList& args)
{
    const QString usage
        = QStringLiteral("usage: scoretool print-pdf IN OUT.pdf [--from A --to B] [--copies K]");
    if (args.size() < 2) {
        scoretool::err(usage);
        return 2;
    }
    int from = 0;
    int to = 0;
    int copies = 1;
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        int* value = args[i] == QStringLiteral("--from") ? &from
            : args[i] == QStringLiteral("--to")          ? &to
            : args[i] == QStringLiteral("--copies")      ? &copies
                                                         : nullptr;
        if (!value) {
            scoretool::err(usage);
            return 2;
        }
        *value = args[i + 1].toInt();
    }
    scoretool::SetDataOutput(args[1]);
    // The scripted dialog writes the PDF to this absolute form of OUT.
    const QString out = QFileInfo(args[1]).absoluteFilePath();
    int documents = 0;
    int failures = 0;
    int chosenFrom = 0;
    int chosenTo = 0;
    editor::MainFormServices services;
    // The printer dialog, answered as the arguments say: the PDF printer, the range and the copies.
    services.printing.dialog = [&](QWidget*, QPrinter& printer, int pageCount, dialogs::PrintRange& range) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        // Unset bounds become the whole document, e.g. from 0, to 0 and 5 pages give {1, 5,
        // copies}; the logged range is clamped separately, so from 3 and to 9 over 5 pages print
        // "pages 3-5" while the range keeps 9.
        range = { from > 0 ? from : 1, to > 0 ? to : pageCount, copies };
        chosenFrom = std::clamp(range.from, 1, pageCount);
        chosenTo = std::clamp(range.to, chosenFrom, pageCount);
        // Returning true answers the dialog as accepted, so printing goes on.
        return true;
    };
    services.printing.target = [&](QPrinter& printer) {
        return std::make_unique<LoggingTarget>(printer, documents, failures, chosenFrom, chosenTo);
    };
    const auto form = scoretool::LoadWindow(args[0], std::move(services));
    if (!form)
        return 1;
    // Success needs at least one document begun and no failure in any begin, new page or end.
    form->action(QStringLiteral("PRt"))->trigger();
    return documents > 0 && failures == 0 ? 0 : 1;
}

// The window with `in` loaded, whose save dialogs answer `file`.
std::unique_ptr<editor::MainForm> openWindowSavingTo(const QString& in, const QString& file)
{
    // The request is ignored: every output save dialog of this window answers with the absolute
    // form of file.
    editor::MainFormServices services;
    services.outputSaveDialog
        = [file](const platform::FileDialogRequest&) { return QFileInfo(file).absoluteFilePath(); };
    return scoretool::LoadWindow(in, std::move(services));
}

// Triggers the export item `item` of the window; true when it said nothing, as an export says something
// only when it fails, and `path` exists: a pipe or a device written through exists after a failure too.
bool exportedQuietly(editor::MainForm& form, const QString& item, const QString& path);

// Exports through OutputPic, then builds a separate preview only to compute the picture's canvas
// from the pagination and the process's page height in twips; the printed size comes from that
// computation, not from the written file.
int picture(const QStringList& args)
{
    if (args.size() != 2) {
        scoretool::err(QStringLiteral("usage: scoretool picture IN OUT.bmp"));
        return 2;
    }
    scoretool::SetDataOutput(args[1]);
    const auto form = openWindowSavingTo(args[0], args[1]);
    if (!form)
        return 1;
    if (!exportedQuietly(*form, QStringLiteral("OutputPic"), args[1]))
        return 1;
    auto& output = form->part<editor::MainFormOutput>();
    output.PrintMode();
    dialogs::PrintPreviewWindow preview(output, {});
    preview.load();
    const QSizeF canvas
        = dialogs::ScorePictureSize(preview.pagination(), frame::Process().start.PageHeightTwips);
    scoretool::out(QStringLiteral("canvas %1 %2").arg(canvas.width()).arg(canvas.height()));
    preview.unload();
    return 0;
}

// Passes every message on to the prompts it stands in for, counting them: an export says something only
// when it fails.
class CountedPrompts final : public platform::Prompts
{
public:
    // Only ask is counted; input and beep pass straight through without adding to count.
    explicit CountedPrompts(platform::Prompts& next)
        : next_(next)
    {
    }
    platform::PromptAnswer ask(const platform::PromptRequest& request) override
    {
        ++count;
        return next_.ask(request);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& text) override
    {
        return next_.input(prompt, title, text);
    }
    void beep() override { next_.beep(); }

    int count = 0;

private:
    platform::Prompts& next_;
};

// told keeps a view of the wrapper after ownership moves into install; the result is read before
// the old prompts are reinstalled, because the returned wrapper is discarded then and told would
// no longer be valid.
bool exportedQuietly(editor::MainForm& form, const QString& item, const QString& path)
{
    auto counted = std::make_unique<CountedPrompts>(platform::Prompts::current());
    const CountedPrompts& told = *counted;
    std::unique_ptr<platform::Prompts> previous = platform::Prompts::install(std::move(counted));
    form.action(item)->trigger();
    const bool exported = told.count == 0 && QFileInfo::exists(path);
    platform::Prompts::install(std::move(previous));
    return exported;
}

// Exits 0 only when the OutputRTF action raised no prompt and the OUT file exists afterward.
int exportRtf(const QStringList& args)
{
    if (args.size() != 2) {
        scoretool::err(QStringLiteral("usage: scoretool export-rtf IN OUT.rtf"));
        return 2;
    }
    const auto form = openWindowSavingTo(args[0], args[1]);
    if (!form)
        return 1;
    return exportedQuietly(*form, QStringLiteral("OutputRTF"), args[1]) ? 0 : 1;
}

// --states must stand at index 1 or 2 and be followed by exactly one word, e.g. "in --states 2,4"
// or "in out.wav --states 2,3,2,4"; index 2 means an OUT.wav sits at index 1.
int record(const QStringList& args)
{
    const QString usage = QStringLiteral("usage: scoretool record IN [OUT.wav] --states S,S,...");
    const qsizetype option = args.indexOf(QStringLiteral("--states"));
    if (args.isEmpty() || option < 1 || option > 2 || option + 2 != args.size()) {
        scoretool::err(usage);
        return 2;
    }
    std::vector<int> states;
    for (const QString& state : args[option + 1].split(u',')) {
        states.push_back(state.toInt());
        // Every state must be 2, 3 or 4; an empty item parses as 0 and fails as well.
        if (states.back() < 2 || states.back() > 4) {
            scoretool::err(usage);
            return 2;
        }
    }
    if (option == 2)
        scoretool::SetDataOutput(args[1]);
    const auto form = scoretool::LoadWindow(args[0], {}, std::make_unique<platform::SystemMidiDevices>());
    if (!form)
        return 1;
    auto& output = form->part<editor::MainFormOutput>();
    int plays = 0;
    // plays counts playback starts triggered for recording and is reported on each tick line.
    QObject::connect(&output, &editor::MainFormOutput::playbackStartedForRecording, [&plays] { ++plays; });
    form->action(QStringLiteral("Tape"))->trigger();
    dialogs::RecorderWindow* recorder = output.recorderWindow();
    if (!recorder) {
        scoretool::err(QStringLiteral("no recorder"));
        return 1;
    }
    // Without OUT, the path is whatever the recorder's label shows and is printed once at the end.
    const QString path = option == 2 ? QFileInfo(args[1]).absoluteFilePath() : recorder->labPath->text();
    if (option == 2)
        recorder->WavFileName(path);
    // The ticks come from here, a second apart, instead of from the window's timer.
    output.setRecorderTimer(false);
    // Does nothing once the recorder window is gone; 2 starts, 3 pauses, and every other value
    // finishes.
    const auto press = [&](int state) {
        if (!output.recorderWindow())
            return;
        if (state == 2)
            recorder->startRecording();
        else if (state == 3)
            recorder->pauseRecording();
        else
            recorder->finishRecording();
    };
    // The first state is pressed before the first tick and each later one right after the previous
    // tick, so N states give N ticks, the last coming a second after the final press.
    press(states.front());
    for (size_t k = 0; k < states.size(); ++k) {
        QTest::qWait(1000);
        // The state is read before the poll and is 0 once the recorder window has closed.
        const int state = output.recorderWindow() ? output.recorderWindow()->RecorderState() : 0;
        output.recording().pollRecorder(output);
        scoretool::out(QStringLiteral("tick %1 state %2 panel \"%3\" plays %4")
                           .arg(k + 1)
                           .arg(state)
                           .arg(form->statusPanels().panelText(editor::StatusPanel::Recording))
                           .arg(plays));
        if (k + 1 < states.size())
            press(states[k + 1]);
    }
    if (option == 1)
        scoretool::out(QStringLiteral("path %1").arg(path));
    form->close();
    return 0;
}

} // namespace

SCORETOOL_COMMAND("pages", "IN  the print preview's pagination of a score or RTF file", pages);
SCORETOOL_COMMAND("preview",
    "IN [ACTION]... [--shot OUT.png]  the print preview after the load and after each action: zoom-in, "
    "zoom-out, first, previous, next, last, scroll V, wheel-down, wheel-up",
    preview);
SCORETOOL_COMMAND("print-pdf",
    "IN OUT.pdf [--from A --to B] [--copies K]  prints through the printer dialog to PDF", printPdf);
SCORETOOL_COMMAND(
    "picture", "IN OUT.bmp  exports all pages as one bitmap and prints its size in twips", picture);
SCORETOOL_COMMAND("export-rtf", "IN OUT.rtf  exports the score as RTF", exportRtf);
SCORETOOL_COMMAND("record",
    "IN [OUT.wav] --states S,S,...  records the playback, the recorder's buttons pressed for "
    "the states S (2 start, 3 pause, 4 finish), a tick a second",
    record);
