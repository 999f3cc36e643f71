/*
 * Drives editor::StartProgram and editor::PlaceWindow end to end inside a WindowTest fixture,
 * which gives each case a user folder with a MyNote.ini and a recorder of prompts. Placement is
 * checked by writing a WinPos value into that ini and reading the widget's geometry after
 * PlaceWindow. Start tests pass an argument list (a bare path, or /OpenFile or /p with a path) and
 * FakeServices, sometimes with the printer dialog, printer target or screen saver hook replaced.
 * They then check the returned window and exit code, the prompt texts, the [FileN] registrations
 * and the process-wide frame::Process() state. A SplashWatch, put in place through
 * platform::Prompts::install, records whether a splash window was visible at each message.
 */
#include "app/dialogs/about_box.h"
#include "app/dialogs/splash_window.h"
#include "app/editor/window/start_up.h"

#include "app/frame/process_state.h"
#include "app/frame/read_vls.h"
#include "app/frame/recent_files.h"
#include "app/frame/score_file_commands.h"
#include "app/notation/score_template.h"
#include "platform/settings/ini_file.h"
#include "tests/editor/window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace tunvale;
using tunvale::testing::WindowTest;

namespace {

QString registered(const tunvale::testing::ScopedUserFolder& user, const QString& file)
{
    // The start tests compare this value with editor::ProcessIdText(), so a registered score maps
    // to the id text of the process that opened it.
    return platform::ReadIniValue("FileN", file, user.file("MyNote.ini"));
}

// The entries of [FileN]; a registration undone may leave the section's header behind.
QString fileNSection(const tunvale::testing::ScopedUserFolder& user)
{
    // The raw bytes are searched rather than parsed keys, so a header with no entries under it
    // still gives an empty string.
    const QByteArray ini = tunvale::testing::readAll(user.file("MyNote.ini"));
    const qsizetype at = ini.indexOf("[FileN]");
    // When at is negative the header was never written, which also gives an empty string;
    // otherwise 7 is the length of "[FileN]", so the text starts right after the header and runs,
    // trimmed, to the end of the file.
    return at < 0 ? QString() : QString::fromUtf8(ini.mid(at + 7)).trimmed();
}

} // namespace

TEST(StartUp, StartValuesInTwips)
{
    // The checks read the process-wide frame::Process() state while this fixture is alive.
    WindowTest t;
    const frame::StartValues& start = frame::Process().start;
    EXPECT_EQ(start.PageWidthTwips, 11906);
    EXPECT_EQ(start.PageHeightTwips, 16838);
    // The expectation is computed from the current style's pixel metric rather than fixed, so it
    // holds under any style.
    EXPECT_EQ(start.ScrollBarTwips, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) * 15);
    EXPECT_EQ(start.NotationFontSize, 32);
    EXPECT_EQ(start.TextFontSize, 12);
    // With no score loaded by this test, the header still reports ScoreSaved as true.
    EXPECT_TRUE(frame::Process().ScoreHeader.ScoreSaved);
}

TEST(StartUp, TheWindowGoesWhereTheLastOneStood)
{
    // One stored WinPos value (none: the key is never written), the offset handed to PlaceWindow,
    // and the expected state.
    struct Case {
        std::optional<QString> value;
        int offset;
        QPoint at;
        std::optional<QSize> size; // none: the window's own
        bool maximized;
    };
    // The expected pixels are the stored numbers divided by 15: 1500,1200 gives 100,80 and
    // 9000,6000 gives a 600×400 frame. An offset of 255 is 17 after the same division, which moves
    // the window to 117,97. Every other value leaves the window at 0,0 in its own 500×300 size.
    const Case cases[] = {
        { "1500,1200,9000,6000,Normal", 0, { 100, 80 }, QSize(600, 400), false },
        { "1500,1200,9000,6000,Normal", 255, { 117, 97 }, QSize(600, 400), false },
        { "1500,1200,9000,6000,Maximized", 0, {}, std::nullopt, true },
        { "1500,1200", 0, { 0, 0 }, std::nullopt, false }, // two parts
        { std::nullopt, 0, { 0, 0 }, std::nullopt, false },
        { "x,y,9000,6000,Normal", 0, { 0, 0 }, std::nullopt, false }, // no number: the default place
        { "&H7FFF,&H7FFF,&H7FFF,&H7FFF,Normal", 0, { 0, 0 }, std::nullopt, false },
        { "-3000,-3000,-1500,-1500,Normal", 0, { 0, 0 }, std::nullopt, false }, // no size
    };
    for (const Case& c : cases) {
        WindowTest t;
        if (c.value)
            platform::WriteIniValue("WinPos", "WindowPos", *c.value, t.user.file("MyNote.ini"));
        QWidget window;
        // Starting at 300,300 with 500×300 makes both a move to 0,0 and an untouched size visible
        // to the checks.
        window.setGeometry(300, 300, 500, 300);
        window.show();
        editor::PlaceWindow(window, c.offset);
        const std::string label = c.value.value_or("missing").toStdString();
        EXPECT_EQ(window.isMaximized(), c.maximized) << label;
        // A maximized window's position and size belong to the window system, so only the state is
        // checked.
        if (c.maximized)
            continue;
        EXPECT_EQ(window.pos(), c.at) << label;
        // The stored size is the outer one.
        if (c.size) {
            EXPECT_EQ(window.frameGeometry().size(), *c.size) << label;
        } else {
            // Without a usable stored size, the client size set before placing stays as it was.
            EXPECT_EQ(window.size(), QSize(500, 300)) << label;
        }
    }
}

// A start places its window before it shows: it comes up in the stored frame, title bar and border
// included, or at the corner in its own size when nothing is stored.
TEST(StartUp, AWindowComesUpWhereItIsPlaced)
{
    const struct {
        const char* value;
        int offset;
        QRect frame; // empty: the window's own size
    } cases[] = {
        { "1500,1200,9000,6000,Normal", 0, { 100, 80, 600, 400 } },
        { "1500,1200,9000,6000,Normal", 255, { 117, 97, 600, 400 } },
        { "", 0, {} },
    };
    for (const auto& c : cases) {
        WindowTest t;
        platform::WriteIniValue("WinPos", "WindowPos", c.value, t.user.file("MyNote.ini"));
        QWidget window;
        // The window is only resized and never shown here, so whatever is seen after exposure is
        // what PlaceWindow did before it first appeared.
        window.resize(500, 300);
        editor::PlaceWindow(window, c.offset);
        // Nothing else shows the window, so exposure must come from PlaceWindow; waiting for it
        // also means the frame, title bar and border included, is read after the window is mapped.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // An empty stored value falls back to the corner at 0,0 with the size set above.
        if (c.frame.isEmpty()) {
            EXPECT_EQ(window.pos(), QPoint(0, 0));
            EXPECT_EQ(window.size(), QSize(500, 300));
        } else {
            EXPECT_EQ(window.frameGeometry(), c.frame) << c.offset;
        }
    }
}

// However large, small or far off the stored frame, the window comes up on the screen, within its room
// and no smaller than its minimum.
TEST(StartUp, AStoredPlaceIsKeptOnTheScreen)
{
    // The 99999999 and 1e30 values are far beyond any screen and must be cut down to the available
    // area. The 15×15 frame at -3000,-3000 must be pulled onto the screen's top-left and grown to
    // the minimum.
    const struct {
        const char* value;
        bool fillsTheScreen;
    } cases[] = {
        { "99999999,99999999,99999999,99999999,Normal", true },
        { "-3000,-3000,15,15,Normal", false },
        { "1e30,-1e30,1e30,1e30,Normal", true },
    };
    for (const auto& c : cases) {
        WindowTest t;
        platform::WriteIniValue("WinPos", "WindowPos", c.value, t.user.file("MyNote.ini"));
        QWidget window;
        // The small case has to grow back to this minimum of 200×150.
        window.setMinimumSize(200, 150);
        window.setGeometry(300, 300, 500, 300);
        window.show();
        editor::PlaceWindow(window, 0);
        // availableGeometry leaves out areas such as task bars, so the checks compare against the
        // room a window may actually take.
        const QRect available = window.screen()->availableGeometry();
        EXPECT_TRUE(available.contains(window.frameGeometry())) << c.value;
        if (c.fillsTheScreen) {
            EXPECT_EQ(window.frameGeometry(), available) << c.value;
        } else {
            EXPECT_EQ(window.frameGeometry().topLeft(), available.topLeft()) << c.value;
            EXPECT_EQ(window.size(), QSize(200, 150)) << c.value;
        }
    }
}

TEST(StartUp, TheOpenScoreIsRegisteredUnlessThereIsNone)
{
    {
        WindowTest t;
        const QString file = t.sampleScore();
        // A bare path opens that score, registers it under this process's id and keeps the start
        // progress display on.
        editor::StartResult started = editor::StartProgram({ file }, tunvale::testing::FakeServices());
        ASSERT_TRUE(started.window);
        EXPECT_EQ(registered(t.user, file), editor::ProcessIdText());
        EXPECT_TRUE(frame::Process().start.ShowStartProgress);
    }
    {
        WindowTest t;
        const QString file = t.sampleScore();
        // With /OpenFile in front, the score is still registered but the start runs without the
        // progress display.
        editor::StartResult started
            = editor::StartProgram({ "/OpenFile", file }, tunvale::testing::FakeServices());
        ASSERT_TRUE(started.window);
        EXPECT_EQ(registered(t.user, file), editor::ProcessIdText());
        EXPECT_FALSE(frame::Process().start.ShowStartProgress);
    }
    // No arguments, /p with no path, and the template's own path all end with the template as the
    // current file, nothing under [FileN] and no prompt.
    for (const QStringList& args :
        { QStringList {}, QStringList { "/p" }, QStringList { notation::TemplatePath() } }) {
        WindowTest t;
        editor::StartResult started = editor::StartProgram(args, tunvale::testing::FakeServices());
        ASSERT_TRUE(started.window) << args.join(' ').toStdString();
        EXPECT_TRUE(notation::IsTemplatePath(frame::Process().ScoreHeader.CurrentFile));
        EXPECT_EQ(fileNSection(t.user), QString()) << args.join(' ').toStdString();
        EXPECT_TRUE(t.prompts->shown.empty());
    }
}

TEST(StartUp, AMissingOrUnreadableFileOpensTheTemplateUnregistered)
{
    // The outer fixture owns the folder holding the two bad paths; each case gets a fresh fixture
    // w, whose prompts and ini are the ones checked.
    WindowTest t;
    const QString missing = t.user.file("missing.vls");
    const QString folder = t.user.file("folder.vls");
    // This path exists but is a directory, which the start reports with kFolderReason.
    QDir().mkpath(folder);
    struct Case {
        QString file;
        QString message;
    };
    for (const Case& c : { Case { missing, "文件不存在!" },
             Case { folder, frame::CannotOpenText(folder, frame::kFolderReason) } }) {
        WindowTest w;
        editor::StartResult started = editor::StartProgram({ c.file }, tunvale::testing::FakeServices());
        ASSERT_TRUE(started.window);
        EXPECT_EQ(w.prompts->texts(), QStringList { c.message });
        EXPECT_TRUE(notation::IsTemplatePath(frame::Process().ScoreHeader.CurrentFile));
        EXPECT_EQ(fileNSection(w.user), QString());
    }
}

// Another window starts one for a score it does not show, and a print start is there for its score alone:
// when the score is refused, the start says why and ends with an error instead of going on with an untitled
// score. A print start shows no printer dialog then, and prints nothing.
TEST(StartUp, AStartForOneScoreThatIsRefusedEnds)
{
    WindowTest t;
    const QString notes = t.user.file("notes.vls");
    // Plain text under a score extension, refused as not a score.
    tunvale::testing::writeAll(notes, "just some notes, no score\n");
    const QString missing = t.user.file("missing.vls");
    const QByteArray sample = tunvale::testing::readAll(t.sampleScore());
    const QString cut = t.user.file("cut.vls");
    // The first 986 bytes of a real score, reported as damaged.
    tunvale::testing::writeAll(cut, sample.left(986));
    const QString huge = t.user.file("huge.vls");
    // leftJustified pads with spaces to one byte past kMaxScoreFileBytes, so the file begins with
    // valid score bytes but is just over the size limit.
    tunvale::testing::writeAll(huge, sample.leftJustified(qsizetype(notation::kMaxScoreFileBytes) + 1, ' '));
    struct Case {
        QString kind;
        QString file;
        QString message;
    };
    for (const Case& c : { Case { "/OpenFile", notes, frame::CannotOpenText(notes, frame::kNotAScoreReason) },
             Case { "/OpenFile", missing, "文件不存在!" },
             Case { "/p", cut, frame::CannotOpenText(cut, frame::kDamagedReason) },
             Case { "/p", huge, frame::CannotOpenText(huge, frame::kTooLargeMessage) },
             Case { "/p", missing, "文件不存在!" } }) {
        SCOPED_TRACE((c.kind + u' ' + c.file).toStdString());
        WindowTest w;
        editor::MainFormServices services = tunvale::testing::FakeServices();
        int printerDialogs = 0;
        // Counts calls and declines, so any printer dialog reached by a refused start would show
        // up as a nonzero count.
        services.printing.dialog = [&printerDialogs](QWidget*, QPrinter&, int, dialogs::PrintRange&) {
            ++printerDialogs;
            return false;
        };
        editor::StartResult started = editor::StartProgram({ c.kind, c.file }, std::move(services));
        // A refused start leaves no window, a nonzero exit code, exactly one message, no
        // registration and no recent-file entry for the path.
        EXPECT_FALSE(started.window);
        EXPECT_NE(started.exitCode, 0);
        EXPECT_EQ(printerDialogs, 0);
        EXPECT_EQ(w.prompts->texts(), QStringList { c.message });
        EXPECT_EQ(fileNSection(w.user), QString());
        EXPECT_EQ(frame::RecentFiles::FindRecentFile(c.file), frame::kNotARecentFile);
    }
}

TEST(StartUp, AScoreOfANewerFormatClosesTheWindow)
{
    WindowTest t;
    const QString file = t.sampleScore();
    QByteArray bytes = tunvale::testing::readAll(file);
    // Changing the byte at offset 13 of a valid score is enough for the start to refuse it with
    // kTooNewMessage.
    bytes[13] = char(6);
    tunvale::testing::writeAll(file, bytes);
    editor::StartResult started = editor::StartProgram({ file }, tunvale::testing::FakeServices());
    EXPECT_FALSE(started.window);
    EXPECT_NE(started.exitCode, 0);
    EXPECT_EQ(t.prompts->texts(), QStringList { frame::CannotOpenText(file, frame::kTooNewMessage) });
    EXPECT_EQ(fileNSection(t.user), QString());
}

TEST(StartUp, APrintStartPrintsAllPagesWithoutShowingTheWindowNorAsking)
{
    WindowTest t;
    const QString file = t.sampleScore();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("printed.pdf");
    editor::MainFormServices services = tunvale::testing::FakeServices();
    // Filled in by the dialog hook: the range it was offered, the page count, and whether an owner
    // window was visible at that moment.
    std::optional<std::tuple<int, int, int, bool>> dialog;
    services.printing.dialog = [&](QWidget* owner, QPrinter& printer, int pages, dialogs::PrintRange& range) {
        dialog = { range.from, range.to, pages, owner && owner->isVisible() };
        // Sending the printer into a PDF in the temporary folder lets the printed page count be
        // checked afterwards.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    editor::StartResult started = editor::StartProgram({ "/p", file }, std::move(services));
    EXPECT_FALSE(started.window);
    EXPECT_EQ(started.exitCode, 0);
    ASSERT_TRUE(dialog);
    const auto [from, to, pages, windowShown] = *dialog;
    // The offered range is the whole score, pages 1 to pages, and the window stays hidden during a
    // print start.
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, pages);
    EXPECT_FALSE(windowShown);
    QProcess info;
    // The external pdfinfo tool reports the page count; the \b after the number keeps a count of 2
    // from matching a line that reads 21.
    info.start("pdfinfo", { pdf });
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))));
    EXPECT_TRUE(t.prompts->shown.empty());
    EXPECT_EQ(fileNSection(t.user), QString());
    EXPECT_TRUE(frame::Process().start.PrintStart);
}

namespace {

bool splashShown()
{
    // Looks at every top-level widget, so a splash counts wherever it was made, but only while it
    // is visible.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
        [](const QWidget* w) { return qobject_cast<const dialogs::SplashWindow*>(w) && w->isVisible(); });
}

// Takes the default answer of every prompt and notes its text and whether a splash was up when it came.
class SplashWatch final : public platform::Prompts
{
public:
    platform::PromptAnswer ask(const platform::PromptRequest& request) override
    {
        texts << request.text;
        splashUp.push_back(splashShown());
        return request.defaultAnswer;
    }
    // Returns no input; like ask, it logs the text and the splash state at the moment of asking.
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        texts << prompt;
        splashUp.push_back(splashShown());
        return std::nullopt;
    }
    void beep() override { }

    // texts and splashUp grow together, one entry per prompt, so splashUp[i] belongs to texts[i].
    QStringList texts;
    std::vector<bool> splashUp;
};

} // namespace

// The splash of an ordinary start stays on top of every window. It shows while the window loads; a
// start that has something to say (a missing score, one cut short) closes it before its message, which
// is then the window in front, and goes on. After the start the splash is gone and the prompts are those
// of before.
TEST(StartUp, TheSplashShowsWhileLoadingAndGoesBeforeAMessage)
{
    WindowTest t;
    const QByteArray sample = tunvale::testing::readAll(t.sampleScore());
    const QString headOnly = t.user.file("head.vls");
    // 24 bytes and 986 bytes of a valid score are two ways of cutting it short; each must bring
    // exactly one message while the start still opens a window.
    tunvale::testing::writeAll(headOnly, sample.left(24));
    const QString cutShort = t.user.file("cut.vls");
    tunvale::testing::writeAll(cutShort, sample.left(986));
    struct Case {
        QString file;
        bool message;
    };
    for (const Case& c : { Case { t.sampleScore(), false }, Case { t.user.file("missing.vls"), true },
             Case { headOnly, true }, Case { cutShort, true } }) {
        WindowTest w;
        // Once installed, the watch is owned by platform::Prompts; the raw pointer keeps access to
        // its records, and install hands back the previous sink so it can be put back at the end.
        auto watch = std::make_unique<SplashWatch>();
        SplashWatch* prompts = watch.get();
        std::unique_ptr<platform::Prompts> before = platform::Prompts::install(std::move(watch));
        bool splashWhileLoading = false;
        editor::MainFormServices services = tunvale::testing::FakeServices();
        // Wraps the fake screen saver maker, which keeps working through the captured copy;
        // whether the splash is visible when the hook is called during the start is what
        // splashWhileLoading records.
        services.screenSaver = [&splashWhileLoading, make = services.screenSaver] {
            splashWhileLoading = splashShown();
            return make();
        };
        editor::StartResult started = editor::StartProgram({ c.file }, std::move(services));
        const std::string file = c.file.toStdString();
        EXPECT_TRUE(started.window) << file;
        EXPECT_TRUE(splashWhileLoading) << file;
        EXPECT_EQ(prompts->texts.size(), c.message ? 1 : 0) << file;
        // Each message came after the splash had already closed.
        EXPECT_EQ(prompts->splashUp, std::vector<bool>(prompts->texts.size(), false)) << file;
        EXPECT_FALSE(splashShown()) << file;
        // The start must leave the installed prompt sink in place rather than keep one of its own.
        EXPECT_EQ(&platform::Prompts::current(), prompts) << file;
        platform::Prompts::install(std::move(before));
    }
}

// The splash window and the about box name the one version the build gives.
TEST(StartUp, SplashAndAboutShowOneVersion)
{
    dialogs::SplashWindow splash;
    dialogs::AboutBox about;
    const QString version = QStringLiteral(TUNVALE_PROJECT_VERSION);
    // Both labels must end with the same text from the build macro, whatever prefix each puts
    // before it.
    EXPECT_TRUE(splash.findChild<QLabel*>(QStringLiteral("VerLab"))->text().endsWith(version));
    EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text().endsWith(version));
}

TEST(StartUp, APrintStartThatFailsSaysSoOnStandardErrorAndEndsWithAnError)
{
    WindowTest t;
    const QString file = t.sampleScore();
    // A print to a file in a folder that is not there, and one to a disk that is full.
    std::vector<std::pair<QString, QString>> cases { { "/no/such/folder/a.pdf", "文件夹不存在。" } };
    QTemporaryDir dir;
    // The full-disk case is added only when MakeDevice succeeds on this machine.
    if (tunvale::testing::MakeDevice(dir.filePath("full"), true))
        cases.emplace_back(dir.filePath("full"), "磁盘已满。");
    for (const auto& [pdf, reason] : cases) {
        // The fixture is shared by every case, so the prompts of the previous case are cleared
        // first.
        t.prompts->shown.clear();
        editor::MainFormServices services = tunvale::testing::FakeServices();
        // Accepts the dialog so that printing goes on into a target whose output file cannot be
        // written.
        services.printing.dialog = [](QWidget*, QPrinter&, int, dialogs::PrintRange&) { return true; };
        services.printing.target = [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return std::make_unique<dialogs::PrinterTarget>(printer);
        };
        ::testing::internal::CaptureStderr();
        editor::StartResult started = editor::StartProgram({ "/p", file }, std::move(services));
        const std::string errors = ::testing::internal::GetCapturedStderr();
        // The same text, a fixed head line, the PDF path and the reason, must appear both on
        // standard error and as the only prompt.
        const QString message = "打印失败！\n" + pdf + u'\n' + reason;
        EXPECT_NE(started.exitCode, 0) << pdf.toStdString();
        EXPECT_NE(errors.find(message.toStdString()), std::string::npos) << errors;
        EXPECT_EQ(t.prompts->texts(), QStringList { message });
    }

    // A cancelled printer dialog prints nothing and says nothing.
    t.prompts->shown.clear();
    // With the printer dialog of the plain FakeServices, the start still ends with a nonzero exit
    // code.
    editor::StartResult cancelled = editor::StartProgram({ "/p", file }, tunvale::testing::FakeServices());
    EXPECT_NE(cancelled.exitCode, 0);
    EXPECT_TRUE(t.prompts->shown.empty());
}
