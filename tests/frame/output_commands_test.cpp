/*
 * Tests the output commands (preview, print, picture and RTF export, WAV recording) against a
 * FakeWindow that logs every call it receives, and runs the scoretool binary as a child process to
 * check writes to standard output, pipes, devices and a lowered file size limit. FakeWindow hands
 * out FakeRecorder objects that replay a scripted queue of recorder states, one state per tick the
 * test chooses to advance. The Dialog helper scripts the file dialog's answer and keeps each
 * request for inspection. The saved flag in frame::Process().ScoreHeader is global state that
 * FakeWindow clears on every layout change, so tests that touch it set it back to true when they
 * finish.
 */
#include "app/frame/output_commands.h"

#include "app/frame/process_state.h"
#include "platform/settings/desktop_folder.h"
#include "platform/settings/program_folder.h"
#include "tests/frame/hand_snapshot.h"
#include "tests/support/scoretool_run.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>

using namespace tunvale;
using tunvale::testing::snapshotOf;

namespace {

// Writes its lifecycle into the owning window's log, so "released" in a log marks the moment the
// command destroyed this recorder.
class FakeRecorder final : public frame::SoundRecorder
{
public:
    FakeRecorder(std::deque<short> states, QStringList& log)
        : states_(std::move(states))
        , log_(log)
    {
    }
    ~FakeRecorder() override { log_ << "released"; }
    void OpenRecorder() override { log_ << "OpenRecorder"; }
    void WavFileName(const QString& path) override { log_ << "WavFileName " + path; }
    // Each tick reads the state twice at most; the script moves on once per tick.
    short RecorderState() override { return states_.empty() ? 3 : states_.front(); }
    // The test calls this only while the command reports recording, so a scripted state stays
    // current until a poll has acted on it. Popping is guarded, so ticks past the end of the
    // script leave it empty and RecorderState keeps returning 3.
    void tick()
    {
        if (!states_.empty())
            states_.pop_front();
    }

private:
    std::deque<short> states_;
    // Refers to the FakeWindow's log, so the window must outlive every recorder it creates.
    QStringList& log_;
};

// Logs every call; layout changes mark the score modified, as they would in the editor.
class FakeWindow final : public frame::OutputWindow
{
public:
    // No owner, so any dialog the commands raise in these tests has no parent widget.
    QWidget* dialogOwner() const override { return nullptr; }
    platform::RichTextSnapshot scoreSnapshot() const override { return score; }
    void PrintMode() override { changeLayout("PrintMode"); }
    void MakeWorkingCopy() override { changeLayout("MakeWorkingCopy"); }
    void RestoreScoreView() override { changeLayout("RestoreScoreView"); }
    void openPreview() override { changeLayout("openPreview"); }
    void printThroughPreview() override { changeLayout("printThroughPreview"); }
    // Counts as a layout change and returns whatever result the test stored in pictureSaves.
    frame::PictureSaved savePicture(const QString& path) override
    {
        changeLayout("savePicture " + path);
        return pictureSaves;
    }
    // Declared const but writes to the log, which is why log is mutable. It is not a layout
    // change, so an RTF export leaves the saved flag alone on its own.
    QByteArray exportedRtf() const override
    {
        log << "exportedRtf";
        return "{\\rtf1 200}";
    }
    // Each call builds a fresh recorder from a copy of recorderStates and hands ownership to the
    // caller. lastRecorder is a plain pointer that dangles once the command releases that
    // recorder.
    std::unique_ptr<frame::SoundRecorder> newRecorder() override
    {
        auto recorder = std::make_unique<FakeRecorder>(recorderStates, log);
        lastRecorder = recorder.get();
        return recorder;
    }
    void setRecorderTimer(bool running) override { log << (running ? "timer on" : "timer off"); }
    void setRecordingPanel(const QString& text) override { log << "panel " + text; }
    void playFromStart() override { log << "play"; }
    void stopPlay() override { log << "stop"; }

    // Clears the global saved flag, so EachKeepsTheSavedFlag passes only if the command itself
    // restores the value it found.
    void changeLayout(const QString& call)
    {
        log << call;
        frame::Process().ScoreHeader.ScoreSaved = false;
    }

    // A title line ('t') of 小河 and a notation line ('n'). The dialog test expects 小河 as the
    // proposed file name.
    platform::RichTextSnapshot score = snapshotOf({ { { 't', u"小河" } }, { { 'n', u"1 2" } } });
    mutable QStringList log;
    frame::PictureSaved pictureSaves;
    std::deque<short> recorderStates;
    FakeRecorder* lastRecorder = nullptr;
};

// An empty answer stands for a cancelled dialog. The returned function captures this, so the
// Dialog must outlive every call to it.
struct Dialog {
    frame::SaveDialog function()
    {
        return [this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        };
    }
    QString answer;
    std::vector<platform::FileDialogRequest> requests;
};

} // namespace

// Runs every command once with the flag starting true and once with it starting false. Each run
// must make at least one window call and leave the flag exactly as it started.
TEST(OutputCommands, EachKeepsTheSavedFlag)
{
    QTemporaryDir dir;
    const std::vector<std::pair<const char*, std::function<void(FakeWindow&)>>> commands {
        { "preview", [](FakeWindow& w) { frame::previewScore(w); } },
        { "print", [](FakeWindow& w) { frame::printScore(w); } },
        { "picture",
            [&](FakeWindow& w) {
                Dialog dialog { dir.filePath("a.bmp") };
                frame::exportPicture(w, dialog.function());
            } },
        { "rtf",
            [&](FakeWindow& w) {
                Dialog dialog { dir.filePath("a.rtf") };
                frame::exportRtf(w, dialog.function());
            } },
    };
    for (const bool saved : { true, false }) {
        for (const auto& [name, run] : commands) {
            FakeWindow window;
            frame::Process().ScoreHeader.ScoreSaved = saved;
            run(window);
            EXPECT_FALSE(window.log.isEmpty()) << name;
            EXPECT_EQ(frame::Process().ScoreHeader.ScoreSaved, saved) << name;
        }
    }
    // Leaves the global flag saved, so later tests do not start from a modified score.
    frame::Process().ScoreHeader.ScoreSaved = true;
}

// Dialog's answer is empty, so both exports see a cancel and must return before they ask the
// window for anything.
TEST(OutputCommands, PictureAndRtfDialogsAndWhatACancelDoes)
{
    FakeWindow window;
    Dialog dialog;
    frame::exportPicture(window, dialog.function());
    frame::exportRtf(window, dialog.function());
    EXPECT_TRUE(window.log.isEmpty());
    ASSERT_EQ(dialog.requests.size(), 2u);
    // Only the picture request is checked for its starting folder, which must be the desktop.
    const QString desktop = platform::GetSpecialFolder(platform::CSIDL_DESKTOPDIRECTORY);
    const platform::FileDialogRequest& picture = dialog.requests[0];
    EXPECT_EQ(picture.title, "保存图片...");
    EXPECT_EQ(picture.filters, (QStringList { "图片文件(*.bmp)", "*.bmp", "其他文件(*.*)", "*.*" }));
    EXPECT_EQ(picture.defaultExtension, ".bmp");
    EXPECT_EQ(picture.fileName, "小河");
    EXPECT_EQ(picture.initialFolder, desktop);
    const platform::FileDialogRequest& rtf = dialog.requests[1];
    EXPECT_EQ(rtf.title, "保存RTF...");
    EXPECT_EQ(rtf.filters, (QStringList { "RTF文件(*.rtf)", "*.rtf", "其他文件(*.*)", "*.*" }));
    EXPECT_EQ(rtf.defaultExtension, ".rtf");
    EXPECT_EQ(rtf.fileName, "小河");
}

TEST(OutputCommands, RtfIsSavedLaidOutWithTheExportMarginsAndAFailureSaysSo)
{
    tunvale::testing::ScopedPrompts prompts;
    QTemporaryDir dir;
    FakeWindow window;
    Dialog dialog { dir.filePath("song.rtf") };
    frame::exportRtf(window, dialog.function());
    // The file holds exactly the bytes exportedRtf returned, with nothing added.
    EXPECT_EQ(tunvale::testing::readAll(dir.filePath("song.rtf")), "{\\rtf1 200}");
    EXPECT_EQ(window.log, QStringList { "exportedRtf" });
    EXPECT_TRUE(prompts->shown.empty());

    FakeWindow failing;
    Dialog nowhere { dir.filePath("no/such/folder/song.rtf") };
    frame::exportRtf(failing, nowhere.function());
    // The message says which file and why; nothing is left behind.
    EXPECT_EQ(prompts->texts(),
        QStringList { "保存失败！\n" + dir.filePath("no/such/folder/song.rtf") + "\n文件夹不存在。" });
    // The window was still asked for the text before the write into the missing folder failed.
    EXPECT_EQ(failing.log, QStringList { "exportedRtf" });

    prompts->shown.clear();
    FakeWindow picture;
    picture.pictureSaves = { frame::PictureSaved::Failed };
    Dialog bitmap { dir.filePath("song.bmp") };
    frame::exportPicture(picture, bitmap.function());
    // The system names no reason for a picture that could not be made: the path alone follows.
    EXPECT_EQ(prompts->texts(), QStringList { "保存失败！\n" + dir.filePath("song.bmp") });
    // The view is restored even when the picture could not be made.
    EXPECT_EQ(picture.log.last(), "RestoreScoreView");

    // A picture the window refused has had its message: no second one follows.
    prompts->shown.clear();
    picture.pictureSaves = { frame::PictureSaved::Refused };
    frame::exportPicture(picture, bitmap.function());
    EXPECT_TRUE(prompts->texts().isEmpty());
}

// A pipe or a device chosen as the RTF file is written through and stays what it was; a pipe that nobody
// reads is a failure at once, not a wait.
TEST(OutputCommands, AnRtfExportOntoAPipeOrADeviceWritesThroughIt)
{
    tunvale::testing::ScopedPrompts prompts;
    QTemporaryDir dir;
    const QString pipe = dir.filePath("song.rtf");
    // A named pipe that has no reader sits at the path the dialog returns.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::vector<std::pair<QString, QString>> cases { { pipe, "没有程序或设备在读取这个位置。" } };
    // MakeDevice returns false where a device cannot be created, and that case is then skipped.
    // The device made with true is expected to report a full disk; the one made with false is
    // expected to take the text without any message.
    if (tunvale::testing::MakeDevice(dir.filePath("full"), true))
        cases.emplace_back(dir.filePath("full"), "磁盘已满。");
    if (tunvale::testing::MakeDevice(dir.filePath("null"), false))
        cases.emplace_back(dir.filePath("null"), QString());
    for (const auto& [path, reason] : cases) {
        prompts->shown.clear();
        FakeWindow window;
        Dialog target { path, {} };
        frame::exportRtf(window, target.function());
        EXPECT_EQ(prompts->texts(),
            reason.isEmpty() ? QStringList() : QStringList { "保存失败！\n" + path + u'\n' + reason });
        // Whatever the path was before, it must not have been replaced by a regular file.
        EXPECT_FALSE(QFileInfo(path).isFile()) << path.toStdString();
    }
    // QDir::Files without System leaves out the pipe and the devices, so an empty list means no
    // regular file, temporary or otherwise, was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {});
}

// /dev/stdout names the tool's standard output, whatever it is: a pipe takes the PDF, the RTF, the MIDI
// file or the picture and nothing else, the tool's report going to standard error whatever path names
// standard output; a file is written where the shell left it (`>>` appends, and what came before the
// tool's output stays), and a device that fails says so and ends the tool with an error.
TEST(OutputCommands, TheToolWritesToStandardOutputWhateverItIs)
{
    using tunvale::testing::RunScoretool;
    // A sample score from the program's data folder serves as input for every run below.
    const QString score
        = QDir(platform::ProgramFolder::dataDir()).filePath(QStringLiteral("vls/molihua.vls"));
    const auto pdf = RunScoretool({ "print-pdf", score, "/dev/stdout" });
    EXPECT_EQ(pdf.exitCode, 0) << pdf.errors.toStdString();
    EXPECT_TRUE(pdf.out.startsWith("%PDF-")) << pdf.out.left(40).toStdString();
    EXPECT_TRUE(pdf.out.endsWith("%%EOF\n")) << pdf.out.right(40).toStdString();
    // The page report appears on standard error while standard output carries only the PDF.
    EXPECT_TRUE(pdf.errors.contains("document 1 pages ")) << pdf.errors.toStdString();

    const auto rtf = RunScoretool({ "export-rtf", score, "/dev/stdout" });
    EXPECT_EQ(rtf.exitCode, 0) << rtf.errors.toStdString();
    EXPECT_TRUE(rtf.out.startsWith("{\\rtf1\\ansi")) << rtf.out.left(40).toStdString();

    QTemporaryDir dir;
    const QString link = dir.filePath("stdout");
    // A symlink to /dev/stdout, so the MIDI export is also tried through a name the tool cannot
    // recognise by its text.
    ASSERT_TRUE(QFile::link("/dev/stdout", link));
    for (const auto& [command, report, names] :
        { std::tuple { "picture", "canvas ", QStringList { "/dev/stdout" } },
            std::tuple { "midi-export", "tracks ", QStringList { "/dev/fd/1", "/proc/self/fd/1", link } } }) {
        const QString plain = dir.filePath(command);
        // A run into a plain file gives the reference bytes. Every name for standard output must
        // then produce exactly the same bytes.
        ASSERT_EQ(RunScoretool({ command, score, plain }).exitCode, 0) << command;
        const QByteArray written = tunvale::testing::readAll(plain);
        for (const QString& name : names) {
            const auto run = RunScoretool({ command, score, name });
            EXPECT_EQ(run.exitCode, 0) << command << run.errors.toStdString();
            EXPECT_TRUE(run.out == written) << command << ' ' << name.toStdString() << " gave "
                                            << run.out.size() << " bytes for " << written.size();
            EXPECT_TRUE(run.errors.contains(report)) << command << run.errors.toStdString();
        }
    }

    // As `{ echo HEADER; scoretool COMMAND SCORE /dev/stdout; } >> log`, and with `>`.
    const QString log = dir.filePath("log");
    for (const auto& [command, flags] :
        { std::pair { "export-rtf", O_APPEND }, std::pair { "vls-resave", 0 } }) {
        const QString plain = dir.filePath(command);
        ASSERT_EQ(RunScoretool({ command, score, plain }).exitCode, 0) << command;
        // O_TRUNC empties the log before HEADER is written. With O_APPEND the tool's writes land
        // after HEADER; with flags 0 the tool must still write from the inherited offset of 7
        // rather than truncating or writing from the start.
        const int fd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_TRUNC | flags, 0600);
        ASSERT_EQ(::write(fd, "HEADER\n", 7), 7);
        const auto run = RunScoretool({ command, score, "/dev/stdout" },
            [fd](QProcess& tool) { tool.setChildProcessModifier([fd] { ::dup2(fd, STDOUT_FILENO); }); });
        ::close(fd);
        EXPECT_EQ(run.exitCode, 0) << command << run.errors.toStdString();
        EXPECT_EQ(tunvale::testing::readAll(log), "HEADER\n" + tunvale::testing::readAll(plain)) << command;
    }
    const QString full = dir.filePath("full");
    // Without a full-disk device, the failure case cannot be built and the test ends here.
    if (!tunvale::testing::MakeDevice(full, true))
        return;
    const auto failed = RunScoretool({ "export-rtf", score, "/dev/stdout" },
        [&full](QProcess& tool) { tool.setStandardOutputFile(full); });
    // The failure carries the path the user gave, /dev/stdout, and ends the tool with exit code 1.
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.errors.contains("保存失败！\n/dev/stdout\n磁盘已满。")) << failed.errors.toStdString();
}

// A write cut short by the limit on a file's size fails with the system's reason and keeps the old file,
// in an export as in a print to a file; the signal that comes with it ends nothing.
TEST(OutputCommands, AFileSizeLimitFailsAnExportOrAPrintWithItsReason)
{
    const QString score
        = QDir(platform::ProgramFolder::dataDir()).filePath(QStringLiteral("vls/molihua.vls"));
    QTemporaryDir dir;
    // Only the soft limit is lowered to 512 bytes, and only in the child. Writes past that limit
    // fail with EFBIG and raise SIGXFSZ, whose default action would kill the tool instead of
    // letting it exit with code 1.
    const auto limited = [](QProcess& tool) {
        tool.setChildProcessModifier([] {
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 512;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    };
    // The reason is taken from strerror, so the expected text matches the system's own wording in
    // its locale.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const auto& [command, file, failure] :
        { std::tuple { "export-rtf", "a.rtf", "保存失败！" }, std::tuple { "picture", "a.bmp", "保存失败！" },
            std::tuple { "print-pdf", "a.pdf", "打印失败！" } }) {
        const QString path = dir.filePath(file);
        // The three bytes of "old" are well under the limit, so the setup write succeeds, and they
        // must survive the failed run untouched.
        ASSERT_TRUE(tunvale::testing::writeAll(path, "old"));
        const auto run = tunvale::testing::RunScoretool({ command, score, path }, limited);
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_TRUE(run.errors.contains(QString(failure) + u'\n' + path + u'\n' + reason))
            << run.errors.toStdString();
        EXPECT_EQ(tunvale::testing::readAll(path), "old") << command;
    }
    // Exactly the three original files remain, with no temporary file beside them.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList { "a.bmp", "a.pdf", "a.rtf" }));
    // A folder is no file to write either.
    EXPECT_EQ(tunvale::testing::RunScoretool({ QStringLiteral("picture"), score, dir.path() }).exitCode, 1);
}

// Each case scripts the recorder's states and the log expected once record's own three calls have
// been cleared. For example, with {4, 2} the first poll reads 4 and releases the recorder, so the
// 2 is never read.
TEST(OutputCommands, TheRecorderStatesAndWhatEachTickDoes)
{
    struct Case {
        const char* what;
        std::deque<short> states;
        QStringList log; // after record's own calls
    };
    const std::vector<Case> cases {
        { "2, 2: one play", { 2, 2 }, { "panel 录制WAV...", "play" } },
        { "2, 3, 2: two plays", { 2, 3, 2 },
            { "panel 录制WAV...", "play", "panel 未录音...", "panel 录制WAV...", "play" } },
        { "4 first: none, released", { 4, 2 }, { "panel 未录音...", "released", "timer off" } },
        { "2, 4: the play ends with the recording", { 2, 4 },
            { "panel 录制WAV...", "play", "panel 未录音...", "released", "timer off", "stop" } },
        { "3, 3, 4", { 3, 3, 4 }, { "panel 未录音...", "panel 未录音...", "released", "timer off" } },
    };
    for (const Case& c : cases) {
        FakeWindow window;
        window.recorderStates = c.states;
        frame::RecordingCommand command;
        command.record(window);
        // record makes exactly three calls: OpenRecorder, WavFileName and timer on.
        ASSERT_EQ(window.log.size(), 3) << c.what;
        window.log.clear();
        // One poll for each scripted state. Trace for {2, 4}: the first poll reads 2 (panel, play)
        // and the tick moves the script to 4; the second poll reads 4 (panel, released, timer off,
        // stop).
        for (size_t tick = 0; tick < c.states.size(); ++tick) {
            command.pollRecorder(window);
            if (command.recording())
                window.lastRecorder->tick();
        }
        EXPECT_EQ(window.log, c.log) << c.what;
    }
}

// A pause and a resume within one second: the tick sees recording twice, the changes the recorder told
// start the playback again.
TEST(OutputCommands, ChangesToldBetweenTwoTicksCountAsTicks)
{
    FakeWindow window;
    window.recorderStates = { 2, 2 };
    frame::RecordingCommand command;
    command.record(window);
    window.log.clear();
    command.pollRecorder(window);
    // These reports arrive between two polls. Each is expected to act as a poll of its own, so the
    // pause shows the not-recording panel and the resume plays again.
    command.recorderChanged(window, 3);
    command.recorderChanged(window, 2);
    command.pollRecorder(window);
    EXPECT_EQ(window.log,
        (QStringList { "panel 录制WAV...", "play", "panel 未录音...", "panel 录制WAV...", "play" }));

    window.log.clear();
    command.recorderChanged(window, 4);
    // A reported 4 ends the recording at once, without waiting for a poll.
    EXPECT_FALSE(command.recording());
    command.recorderChanged(window, 2); // told by the recorder just released
    EXPECT_EQ(window.log, (QStringList { "panel 未录音...", "released", "timer off", "stop" }));
}

// The first recorder reaches 2 and starts playback. The second record replaces it with a new
// recorder whose script also starts at 2, and that recorder must start the playback again at its
// first poll even though the state has not changed.
TEST(OutputCommands, ANewRecorderAlreadyRecordingAtItsFirstTickStartsThePlayback)
{
    FakeWindow window;
    window.recorderStates = { 2 };
    frame::RecordingCommand command;
    command.record(window);
    command.pollRecorder(window);
    command.record(window);
    window.log.clear();
    command.pollRecorder(window);
    EXPECT_EQ(window.log, (QStringList { "panel 录制WAV...", "play" }));
}

TEST(OutputCommands, TheRecordingGoesToTheDesktopUnderTheTitle)
{
    FakeWindow window;
    // The slash and the control character are expected to drop out, leaving abc一 as the WAV file's
    // name.
    window.score = snapshotOf({ { { 't', u"a/b\u0001c\u4E00" } } });
    frame::RecordingCommand command;
    command.record(window);
    const QString desktop = platform::GetSpecialFolder(platform::CSIDL_DESKTOPDIRECTORY);
    EXPECT_EQ(window.log,
        (QStringList { "OpenRecorder", "WavFileName " + desktop + "/abc\u4E00.wav", "timer on" }));

    // A second recording replaces the first recorder.
    window.log.clear();
    window.score = snapshotOf({ { { 'n', u"1 2" } } });
    // The only line's text is emptied, so there is no title and the name falls back to 录音.
    window.score.lines[0].text.clear();
    command.record(window);
    EXPECT_EQ(window.log,
        (QStringList { "released", "OpenRecorder", "WavFileName " + desktop + "/录音.wav", "timer on" }));
}
