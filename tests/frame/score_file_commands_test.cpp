/*
 * Tests the score file commands (open, save, save-as, new score and recent files) against a
 * FakeScoreWindow, with scoped user and settings folders and scripted prompts. Fixture wires
 * ScoreFileCommands to injected services: a file dialog that answers from a queue and records each
 * request with whether it was a save; a restoreWindow hook that returns a scripted verdict; and a
 * program path that does not exist, so starting a further window always fails. writeScore builds
 * .vls files through WriteVls with chosen RTF, drum records and margins. Each test then checks the
 * window's header and calls, the prompts shown, the window registry, the recent files list and the
 * bytes on disk.
 */
#include "app/frame/first_text_line.h"
#include "app/frame/score_file_commands.h"

#include "app/frame/editor_score_file.h"
#include "app/frame/read_vls.h"
#include "app/frame/recent_files.h"
#include "app/frame/score_window.h"
#include "app/frame/start_args.h"
#include "app/frame/write_vls.h"
#include "app/notation/save_messages.h"
#include "app/notation/score_template.h"
#include "platform/richtext/rich_text_box.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/program_folder.h"
#include "tests/frame/fake_score_window.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>

using namespace tunvale;
using platform::PromptAnswer;
using tunvale::testing::readAll;
using tunvale::testing::writeAll;

namespace {

// The id this window registers under. entry() returns it for a score this window holds and 0 when
// no window holds the score.
constexpr qint64 kOwnId = 31337;

// The font table has f0 as the notation font, named by the font argument, and f1 as a second font.
// The title forms a paragraph in f1, followed by a notation paragraph in f0.
QByteArray rtfWithTitle(const QByteArray& title, const QByteArray& font = "KORVA_Note")
{
    return "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil " + font
        + ";}{\\f1\\fnil \\'cb\\'ce\\'cc\\'e5;}}"
          "\\f1 "
        + title + "\\par \\f0 \\'d2\\'bb^\\'d2\\'bb\\par }";
}

// A paragraph of one digit at 1638 points, and one of forty spaced digits.
const QByteArray kLargestDigits = "\\fs3276 1\\par ";
// Forty "1 " pairs make an 80-character paragraph with a place to wrap after every digit.
const QByteArray kSpacedDigits = QByteArray("1 ").repeated(40) + "\\par ";

// A score file with `records` drum records.
// A text of `count` paragraphs, each in a font of its own.
QByteArray rtfInFonts(int count)
{
    // For count 3 the table holds f0 to f2, named Font0 to Font2, and the body holds three
    // paragraphs of "1", each in its own font.
    QByteArray table;
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        table += "{\\f" + QByteArray::number(i) + "\\fnil Font" + QByteArray::number(i) + ";}";
        body += "\\f" + QByteArray::number(i) + " 1\\par ";
    }
    return "{\\rtf1\\ansi{\\fonttbl" + table + "}" + body + "}";
}

// Both margins take the same value, which defaults to a default ScoreHeader's LeftSpace. A failed
// write stops only this helper through ASSERT_TRUE; the calling test carries on.
void writeScore(const QString& path, int records, const QByteArray& rtf = rtfWithTitle("Song"),
    int speed = 88, std::int16_t margins = notation::ScoreHeader {}.LeftSpace)
{
    notation::ScoreHeader header;
    header.CurrentFile = path;
    header.LeftSpace = header.RightSpace = margins;
    header.Speed = std::int16_t(speed);
    header.Volume = 77;
    header.Instrument = 5;
    notation::DrumStore drums(static_cast<std::size_t>(records));
    for (int i = 0; i < records; ++i) {
        // Record i gets DrumSpeed i + 1, so records can be told apart: with three records, index 2
        // holds 3.
        drums[std::size_t(i)].HaveDrum = 1;
        drums[std::size_t(i)].DrumSpeed = std::uint8_t(i + 1);
    }
    // An empty play order is written. OpenVls is still expected to give the window a non-empty
    // one.
    notation::PlayOrder order;
    ASSERT_TRUE(frame::WriteVls(header, notation::ColorScheme {}, rtf, drums, order));
}

// Everything one command test needs: folders, settings, prompts, a window and scripted dialogs.
struct Fixture {
    tunvale::testing::ScopedUserFolder user;
    tunvale::testing::ScopedSettingsFolder settings;
    tunvale::testing::ScopedPrompts prompts;
    QTemporaryDir dir;
    tunvale::testing::FakeScoreWindow window;
    std::deque<QString> dialogAnswers;
    std::vector<std::pair<platform::FileDialogRequest, bool>> dialogs;
    // Created last in the constructor, once the services are filled in.
    std::unique_ptr<frame::ScoreFileCommands> commands;
    // What a window registered for a score answers when it is asked to come up.
    frame::RaiseVerdict raiseVerdict = frame::RaiseVerdict::Gone;

    Fixture()
    {
        frame::ScoreFileServices services;
        services.ownId = kOwnId;
        // The program does not exist, so every attempt to start a further window fails with
        // kStartFailedMessage.
        services.program = QStringLiteral("/nonexistent/tunvale");
        // Both hooks capture this and read raiseVerdict and the answer queue only when they are
        // called, so a test can change either after the Fixture is built.
        services.restoreWindow = [this](qint64, const QString&) { return raiseVerdict; };
        services.fileDialog = [this](const platform::FileDialogRequest& request, bool isSave) {
            dialogs.emplace_back(request, isSave);
            QString answer;
            // An empty queue answers with an empty path, which the commands treat as a cancel.
            if (!dialogAnswers.empty()) {
                answer = dialogAnswers.front();
                dialogAnswers.pop_front();
            }
            return answer;
        };
        commands = std::make_unique<frame::ScoreFileCommands>(window, services);
    }

    // ScorePathKey gives the form the commands store in CurrentFile and in the registry, so
    // comparisons with those values match.
    QString path(const QString& name) const { return frame::ScorePathKey(dir.filePath(name)); }
    // Looks the score up in the registry of the same services the commands use.
    qint64 entry(const QString& score) const { return commands->services().registry.FindFileWindow(score); }

    // Loads the template as the window's first score.
    void startUntitled()
    {
        // Opening the template leaves the window untitled, and several tests rely on that starting
        // state.
        commands->OpenVls(notation::TemplatePath());
        ASSERT_TRUE(notation::IsTemplatePath(window.head.CurrentFile))
            << window.head.CurrentFile.toStdString();
    }
};

// Lists files and folders, but not hidden entries and not . or .., so an unexpected leftover shows
// as an extra name.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

} // namespace

TEST(ScoreFileCommands, OpeningLoadsTheScoreIntoTheWindow)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    writeScore(song, 3);
    // A snapshot of the data folder, to prove afterwards that opening wrote nothing there.
    const QStringList dataBefore = folderEntries(platform::ProgramFolder::dataDir());
    f.window.bars = 5;
    // The flag is set before the open and must still be set after it, since a fresh load counts as
    // saved.
    f.window.head.ScoreSaved = true;
    f.commands->OpenVls(song);

    EXPECT_EQ(f.window.head.CurrentFile, song);
    EXPECT_EQ(f.window.kept, song);
    EXPECT_TRUE(f.window.head.ScoreSaved);
    EXPECT_EQ(f.window.instrument, 5);
    EXPECT_EQ(f.window.speed, QStringLiteral("88"));
    EXPECT_EQ(f.window.volume, QStringLiteral("77"));
    EXPECT_EQ(f.window.caption, QStringLiteral("Tunvale"));
    EXPECT_TRUE(f.window.box.Text().startsWith(QStringLiteral("Song\r\n")));
    EXPECT_EQ(f.window.calls,
        (QStringList { "resetCaret", "fillSoundList", "Timer8", "JzRTB", "UndoReset", "RefreshDrumSlider",
            "InitDrumUndo", "clearDrumUndoLists" }));
    // Three records for five bars: two empty ones added.
    ASSERT_EQ(f.window.drums.size(), 5u);
    // Record 2 keeps the DrumSpeed of 3 that writeScore gave it; record 3 is one of the two
    // padding records.
    EXPECT_EQ(f.window.drums[2].DrumSpeed, 3);
    EXPECT_EQ(f.window.drums[3], notation::DrumRecord {});
    EXPECT_FALSE(f.window.order.Entries.empty());
    EXPECT_EQ(frame::RecentFiles::Entries().value(0), song);
    EXPECT_EQ(f.window.menuRebuilds, 1);
    // The opened score is registered under this window's id.
    EXPECT_EQ(f.entry(song), kOwnId);
    // Opening writes no temporary file anywhere: the user folder holds the registry only.
    EXPECT_EQ(folderEntries(f.user.path()), QStringList { QStringLiteral("MyNote.ini") });
    EXPECT_EQ(folderEntries(platform::ProgramFolder::dataDir()), dataBefore);

    // More records than bars are cut.
    f.window.bars = 2;
    f.commands->OpenVls(song);
    EXPECT_EQ(f.window.drums.size(), 2u);
}

TEST(ScoreFileCommands, TheOldNotationFontNameReadsAsTheCurrentOne)
{
    Fixture f;
    const QString old = f.path(QStringLiteral("old.vls"));
    // f0 is written under the old font name VELMORA, and the open must show it as KORVA_Note.
    writeScore(old, 1, rtfWithTitle("Velmora", "VELMORA"));
    const QByteArray before = readAll(old);
    f.commands->OpenVls(old);
    // Block 1 is the notation paragraph. QTextCursor::charFormat reports the character before the
    // cursor, so moving one place in reads the first notation character's format.
    const QTextCursor cursor(f.window.box.document()->findBlockByNumber(1));
    QTextCursor inNotes = cursor;
    inNotes.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(inNotes.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("KORVA_Note"));
    // The text is left alone, and so is the file.
    EXPECT_TRUE(f.window.box.Text().startsWith(QStringLiteral("Velmora\r\n")));
    EXPECT_EQ(readAll(old), before);
}

TEST(ScoreFileCommands, AFailedOpenKeepsTheScore)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    writeScore(song, 1);
    f.commands->OpenVls(song);
    const QString text = f.window.box.Text();
    // Marks the loaded score modified, so each failed open below must leave it modified.
    f.window.head.ScoreSaved = false;

    ASSERT_TRUE(QDir(f.dir.path()).mkdir(QStringLiteral("folder.vls")));
    QByteArray tooNew = readAll(song);
    // One byte of a copy is changed; this is the case expected to be reported with kTooNewMessage
    // and one window close.
    tooNew[13] = 6;
    ASSERT_TRUE(writeAll(f.dir.filePath(QStringLiteral("new.vls")), tooNew));
    ASSERT_TRUE(writeAll(f.dir.filePath(QStringLiteral("huge.vls")),
        tooNew.leftJustified(qsizetype(notation::kMaxScoreFileBytes) + 1, ' ')));
    ASSERT_TRUE(writeAll(f.dir.filePath(QStringLiteral("notes.vls")), "just some notes, no score\n"));
    QByteArray damaged = readAll(song);
    // Sixteen bytes after the last "/Vls" marker are XORed with 0x5A. The loop stops at the end of
    // the file if the marker lies close to it.
    const qsizetype body = damaged.lastIndexOf("/Vls") + 4;
    for (qsizetype i = body; i < body + 16 && i < damaged.size(); ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    ASSERT_TRUE(writeAll(f.dir.filePath(QStringLiteral("damaged.vls")), damaged));
    // Keeps only the first half of a valid file.
    ASSERT_TRUE(
        writeAll(f.dir.filePath(QStringLiteral("cut.vls")), readAll(song).left(readAll(song).size() / 2)));
    // One brace of the font table lost: the text's group closes before the title.
    writeScore(f.path(QStringLiteral("early.vls")), 1, rtfWithTitle("Song").replace("{\\f1", "k\\f1"));
    // 4000 paragraphs of one digit at the largest size. The open test below succeeds with 1000 of
    // them.
    writeScore(f.path(QStringLiteral("tall.vls")), 1, rtfWithTitle(kLargestDigits.repeated(4000)));
    // 8000 spaced paragraphs with margins of 20000. The open test below succeeds with 50 of them.
    writeScore(
        f.path(QStringLiteral("narrow.vls")), 1, rtfWithTitle(kSpacedDigits.repeated(8000)), 88, 20000);
    // One font more than kMostFonts.
    writeScore(f.path(QStringLiteral("fonts.vls")), 1, rtfInFonts(int(platform::kMostFonts) + 1));
    const QString pipe = f.path(QStringLiteral("pipe.vls"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        QString file;
        QString message;
        // closes counts the window's close calls. Only the new.vls case expects one.
        int closes;
    };
    std::vector<Case> cases = {
        { f.path(QStringLiteral("missing.vls")), frame::kFileMissingMessage, 0 },
        { f.path(QStringLiteral("folder.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("folder.vls")), frame::kFolderReason), 0 },
        { f.path(QStringLiteral("new.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("new.vls")), frame::kTooNewMessage), 1 },
        { f.path(QStringLiteral("huge.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("huge.vls")), frame::kTooLargeMessage), 0 },
        { f.path(QStringLiteral("notes.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("notes.vls")), frame::kNotAScoreReason), 0 },
        { f.path(QStringLiteral("damaged.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("damaged.vls")), frame::kDamagedReason), 0 },
        { f.path(QStringLiteral("cut.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("cut.vls")), frame::kDamagedReason), 0 },
        { f.path(QStringLiteral("early.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("early.vls")), frame::kDamagedReason), 0 },
        { f.path(QStringLiteral("tall.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("tall.vls")), frame::kTallTextReason), 0 },
        { f.path(QStringLiteral("narrow.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("narrow.vls")), frame::kTallTextReason), 0 },
        { f.path(QStringLiteral("fonts.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("fonts.vls")), frame::kTooManyFontsReason), 0 },
        { pipe, frame::CannotOpenText(pipe, frame::kNotAFileReason), 0 },
    };
    // The null device case is added only where such a device can be created.
    if (tunvale::testing::MakeDevice(f.dir.filePath(QStringLiteral("null.vls")), false))
        cases.push_back({ f.path(QStringLiteral("null.vls")),
            frame::CannotOpenText(f.path(QStringLiteral("null.vls")), frame::kNotAFileReason), 0 });
    // Nobody writes to the pipe: an open that waits for a writer is let go after ten seconds.
    tunvale::testing::FifoWatchdog watchdog(pipe, std::chrono::seconds(10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        f.prompts->shown.clear();
        f.window.closes = 0;
        // An untitled window with changes: the question first, and No goes on to the load.
        f.window.head.CurrentFile = notation::TemplatePath();
        f.prompts->answers.push_back(PromptAnswer::No);
        f.commands->OpenVls(c.file);
        EXPECT_EQ(f.prompts->texts(), (QStringList { frame::kSaveFirstQuestion, c.message }));
        EXPECT_EQ(f.window.closes, c.closes);
        EXPECT_EQ(f.window.box.Text(), text);
        EXPECT_FALSE(f.window.head.ScoreSaved);
        EXPECT_EQ(f.window.head.CurrentFile, notation::TemplatePath());
        // The registration made for the failed load is undone, and a score that never opened is not
        // among the recent files.
        EXPECT_EQ(f.entry(c.file), 0);
        // Only the first successful open, song, is in the recent files list.
        EXPECT_EQ(frame::RecentFiles::Entries(), QStringList { song });
    }
    // stop() returns true when the watchdog had to release an open blocked on the pipe.
    EXPECT_FALSE(watchdog.stop()) << "the open waited for a writer to the pipe";
}

// Scores as tall as the window lays out in time open: large characters, margins that leave no room on a
// text that is not long, and as many fonts as it takes.
TEST(ScoreFileCommands, ScoresTheWindowCanLayOutOpen)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    // Each pair sits on the opening side of a limit that the failed-open test crosses: 1000 tall
    // paragraphs at margins of 820, 50 spaced paragraphs at margins of 20000, and exactly
    // kMostFonts fonts.
    const std::pair<QByteArray, std::int16_t> scores[] = { { rtfWithTitle(kLargestDigits.repeated(1000)),
                                                               820 },
        { rtfWithTitle(kSpacedDigits.repeated(50)), 20000 }, { rtfInFonts(int(platform::kMostFonts)), 820 } };
    for (const auto& [rtf, margins] : scores) {
        // Every case rewrites the same path, which the window already holds after the first case.
        // Reopening it must load here with no prompt.
        writeScore(song, 1, rtf, 88, margins);
        f.commands->OpenVls(song);
        EXPECT_TRUE(f.prompts->texts().isEmpty()) << f.prompts->texts().join(u'|').toStdString();
        EXPECT_EQ(f.window.head.CurrentFile, song);
        EXPECT_EQ(f.window.head.LeftSpace, margins);
    }
}

// However long a line is, with or without places to wrap, the score opens.
TEST(ScoreFileCommands, LongLinesOpen)
{
    Fixture f;
    QByteArray chinese;
    for (int i = 0; i < 100'000; ++i)
        chinese += "\\'d6\\'d0";
    // 400,000 digits with no place to wrap; 100,000 escaped two-byte characters; 100,000 "1 "
    // pairs.
    const QByteArray lines[] = { QByteArray(400'000, '1'), chinese, QByteArray("1 ").repeated(100'000) };
    for (const QByteArray& line : lines) {
        const QString song = f.path(QStringLiteral("song.vls"));
        writeScore(song, 1, rtfWithTitle(line));
        f.commands->OpenVls(song);
        EXPECT_TRUE(f.prompts->texts().isEmpty()) << f.prompts->texts().join(u'|').toStdString();
        EXPECT_EQ(f.window.head.CurrentFile, song);
        EXPECT_GE(f.window.box.TextLength(), 100'000);
    }
}

TEST(ScoreFileCommands, OpenDialogStartsAtTheSamplesUntilTheUserHasScores)
{
    Fixture f;
    f.startUntitled();
    f.commands->openWithDialog(); // cancelled: nothing happens
    ASSERT_EQ(f.dialogs.size(), 1u);
    const platform::FileDialogRequest& first = f.dialogs[0].first;
    // The second member is false for an open dialog and true for a save dialog.
    EXPECT_FALSE(f.dialogs[0].second);
    EXPECT_EQ(first.initialFolder, frame::SampleScoreFolder());
    // Both folders are called "vls": the sidebar names each for what it holds.
    EXPECT_EQ(first.sidebarPlaces,
        (QList<platform::FileDialogPlace> { { frame::UserScoreFolder(), QStringLiteral("我的乐谱") },
            { frame::SampleScoreFolder(), QStringLiteral("示例乐谱") } }));
    // The fourth filter string starts with a space.
    EXPECT_EQ(first.filters.value(3), QStringLiteral(" *.*"));
    EXPECT_TRUE(f.prompts->texts().isEmpty());
    EXPECT_TRUE(notation::IsTemplatePath(f.window.head.CurrentFile));

    // Once the user folder holds a score, the next dialog starts there instead of at the samples.
    writeScore(QDir(frame::UserScoreFolder()).filePath(QStringLiteral("mine.vls")), 1);
    f.dialogAnswers.push_back(f.path(QStringLiteral("missing.vls")));
    f.commands->openWithDialog();
    EXPECT_EQ(f.dialogs[1].first.initialFolder, frame::UserScoreFolder());
    // The missing file answered from the dialog gives kFileMissingMessage.
    EXPECT_EQ(f.prompts->texts(), QStringList { frame::kFileMissingMessage });

    const QString sample = frame::ScorePathKey(QDir(frame::SampleScoreFolder()).filePath("molihua.vls"));
    f.dialogAnswers.push_back(sample);
    f.commands->openWithDialog();
    EXPECT_EQ(f.window.head.CurrentFile, sample);
    // The opened sample's bar panel is updated.
    EXPECT_EQ(f.window.barPanel, QStringLiteral("小节：1/..."));
}

TEST(ScoreFileCommands, SaveProposesTheFirstTextLineCutToAFileName)
{
    Fixture f;
    // The first non-empty line is 茉莉花, a tab, A and a control character. The tab and the control
    // character drop out, giving 茉莉花A.
    f.window.box.setText(QStringLiteral("\r\n茉莉花\tA\x01\r\nrest"));
    EXPECT_EQ(
        frame::ProposedFileName(f.window.box.snapshot(), QStringLiteral(".vls")), QStringLiteral("茉莉花A"));
    // 300 three-byte characters: 83 of them fit before ".vls" in 255 bytes.
    f.window.box.setText(QString(300, QChar(0x8336)));
    EXPECT_EQ(
        frame::ProposedFileName(f.window.box.snapshot(), QStringLiteral(".vls")), QString(83, QChar(0x8336)));
    f.window.box.setText(QString());
    // An empty text proposes an empty name.
    EXPECT_EQ(frame::ProposedFileName(f.window.box.snapshot(), QStringLiteral(".vls")), QString());
}

TEST(ScoreFileCommands, NothingIsEverWrittenOverTheTemplate)
{
    Fixture f;
    // A user copy of the template beside the shipped one.
    ASSERT_TRUE(QFile::copy(platform::ProgramFolder::dataPath(notation::kTemplateFileName),
        platform::ProgramFolder::userPath(notation::kTemplateFileName)));
    const QByteArray shipped = readAll(platform::ProgramFolder::dataPath(notation::kTemplateFileName));
    const QByteArray users = readAll(platform::ProgramFolder::userPath(notation::kTemplateFileName));
    f.startUntitled();
    f.window.head.ScoreSaved = false;
    for (const QString& answer : { platform::ProgramFolder::dataPath(notation::kTemplateFileName),
             platform::ProgramFolder::userPath(notation::kTemplateFileName) }) {
        f.prompts->shown.clear();
        const QString current = f.window.head.CurrentFile;
        f.dialogAnswers.push_back(answer);
        // An untitled score saves through the dialog. Answering with either template path is
        // refused, and neither the name nor the flag changes.
        EXPECT_FALSE(f.commands->save());
        EXPECT_EQ(f.prompts->texts(), QStringList { frame::kTemplateRefusedMessage });
        EXPECT_EQ(f.window.head.CurrentFile, current);
        EXPECT_FALSE(f.window.head.ScoreSaved);
    }
    // The first dialog was a save dialog starting in the user folder.
    EXPECT_EQ(f.dialogs.front().first.title, QStringLiteral("保存简谱..."));
    EXPECT_EQ(f.dialogs.front().first.initialFolder, frame::UserScoreFolder());
    // Neither template file has changed.
    EXPECT_EQ(readAll(platform::ProgramFolder::dataPath(notation::kTemplateFileName)), shipped);
    EXPECT_EQ(readAll(platform::ProgramFolder::userPath(notation::kTemplateFileName)), users);
}

TEST(ScoreFileCommands, ASampleIsSavedUnderANameInTheUserFolder)
{
    Fixture f;
    const QString sample = frame::ScorePathKey(QDir(frame::SampleScoreFolder()).filePath("molihua.vls"));
    const QByteArray shipped = readAll(sample);
    f.commands->OpenVls(sample);
    // A sample is not saved in place, so the save goes through the dialog.
    f.window.head.ScoreSaved = false;
    const QString mine = QDir(frame::UserScoreFolder()).filePath(QStringLiteral("茉莉花.vls"));
    f.dialogAnswers.push_back(mine);
    EXPECT_TRUE(f.commands->save());
    ASSERT_EQ(f.dialogs.size(), 1u);
    EXPECT_TRUE(f.dialogs[0].second);
    // Only the folder a score can be saved in, not the read-only samples' folder of the same name.
    EXPECT_EQ(f.dialogs[0].first.sidebarPlaces,
        (QList<platform::FileDialogPlace> { { frame::UserScoreFolder(), QStringLiteral("我的乐谱") } }));
    // The shipped sample's bytes are unchanged.
    EXPECT_EQ(readAll(sample), shipped);
    EXPECT_EQ(f.window.head.CurrentFile, frame::ScorePathKey(mine));
    EXPECT_TRUE(f.window.head.ScoreSaved);
    EXPECT_EQ(frame::RecentFiles::Entries().value(0), frame::ScorePathKey(mine));
    // Registration follows the score's path.
    EXPECT_EQ(f.entry(frame::ScorePathKey(mine)), kOwnId);
    // The registration moves from the sample's path to the new one.
    EXPECT_EQ(f.entry(sample), 0);
}

TEST(ScoreFileCommands, ANamedScoreSavesWithoutADialogAndReadsBack)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    writeScore(song, 2);
    f.commands->OpenVls(song);
    f.window.head.ScoreSaved = false;
    // A speed of 99999 is expected to be stored as 32767, the largest signed 16-bit value, and a
    // volume of "66.5" as 66.
    f.window.speed = QStringLiteral("99999"); // more than 16 bits hold
    f.window.volume = QStringLiteral("66.5");
    f.window.instrument = 40;
    f.window.drumPZ = false;
    EXPECT_TRUE(f.commands->save());
    EXPECT_TRUE(f.dialogs.empty());
    EXPECT_TRUE(f.window.head.ScoreSaved);

    QProcess tool;
    // The saved file is read back through the tool's dump command, with up to 20 seconds allowed
    // for it to finish.
    tool.start(QStringLiteral(TUNVALE_BUILD_DIR "/bin/scoretool"), { QStringLiteral("vls-dump"), song });
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QString dump = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(dump.contains(QStringLiteral("Speed: 32767"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("Volume: 66"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("Instrument: 40"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("DrumPZ: 0"))) << dump.toStdString();
}

TEST(ScoreFileCommands, AFailedSaveKeepsTheOldFileAndTheName)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    writeScore(song, 1);
    f.startUntitled();
    const QByteArray before = readAll(song);

    // Untitled, saved over the file on a disk that fills up.
    f.window.head.ScoreSaved = false;
    const QString untitled = f.window.head.CurrentFile;
    f.dialogAnswers.push_back(song);
    {
        // The limit of 64 bytes holds only inside this block, so the checks after it run normally.
        const tunvale::testing::FileSizeLimit full(64);
        EXPECT_FALSE(f.commands->save());
    }
    EXPECT_EQ(f.prompts->texts(),
        QStringList { notation::kWriteFailedMessage + u'\n' + song + u'\n'
            + QString::fromLocal8Bit(std::strerror(EFBIG)) });
    EXPECT_EQ(f.window.head.CurrentFile, untitled);
    EXPECT_FALSE(f.window.head.ScoreSaved);
    EXPECT_EQ(readAll(song), before);
    // Only the original file remains, with no temporary file from the failed write.
    EXPECT_EQ(folderEntries(f.dir.path()), QStringList { QFileInfo(song).fileName() });
    // The target that failed to save got no registration.
    EXPECT_EQ(f.entry(song), 0);
}

// A score whose notation is all gone has no play order to keep: the save stores none, as a save after
// it is opened again does.
TEST(ScoreFileCommands, AScoreWithoutNotationIsSavedWithoutAPlayOrder)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    ASSERT_TRUE(QFile::copy(
        QDir(platform::ProgramFolder::dataDir()).filePath(QStringLiteral("vls/liangzhilaohu.vls")), song));
    // Made writable for the owner, so the save can replace the copy.
    QFile::setPermissions(song, QFile::ReadOwner | QFile::WriteOwner);
    f.commands->OpenVls(song);
    // Before the edit, the score has play order key "00" and a stored order of one entry, 0.
    ASSERT_EQ(f.window.order.GetPlayOrderKey(), "00");
    ASSERT_EQ(notation::StoredPlayOrder(readAll(song)), notation::PlayOrderEntries { 0 });

    f.window.box.select(0, int(f.window.box.Text().size()));
    // Selecting all the text and replacing it with nothing leaves no notation.
    f.window.box.setSelText(QString());
    ASSERT_TRUE(f.commands->save());
    const QByteArray saved = readAll(song);
    EXPECT_EQ(notation::StoredPlayOrderKey(saved), QByteArray());
    EXPECT_EQ(notation::StoredPlayOrder(saved), notation::PlayOrderEntries {});

    f.commands->OpenVls(song);
    ASSERT_TRUE(f.commands->save());
    // Saving again after a reopen gives byte-for-byte the same file.
    EXPECT_EQ(readAll(song), saved);
}

// Text that other editors stored as raw code page bytes (two bytes a character) is written back as
// "\\'xx\\'xx" escapes, eight bytes a character: a 1.2 MB score would grow beyond what opens.
TEST(ScoreFileCommands, ASaveThatWouldOutgrowTheLimitKeepsTheOldFileAndTheChanges)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("raw.vls"));
    // 600,000 raw two-byte characters make 1.2 MB. Escaped at eight bytes each, the text alone
    // would reach 4.8 MB.
    writeScore(song, 1, rtfWithTitle(QByteArray("\xd6\xd0").repeated(600'000)));
    f.commands->OpenVls(song);
    ASSERT_EQ(f.window.head.CurrentFile, song);
    const QByteArray before = readAll(song);
    f.window.head.ScoreSaved = false;

    EXPECT_FALSE(f.commands->save());
    EXPECT_EQ(f.prompts->texts(), QStringList { notation::kWriteTooLargeMessage });
    EXPECT_FALSE(f.window.head.ScoreSaved);
    EXPECT_EQ(f.window.head.CurrentFile, song);
    EXPECT_EQ(readAll(song), before);
    // No temporary file was left beside the score.
    EXPECT_EQ(folderEntries(f.dir.path()), QStringList { QStringLiteral("raw.vls") });
}

// A link that loops names no file: a save onto it says why and leaves it as it was.
TEST(ScoreFileCommands, ASaveOntoALinkThatLoopsIsRefusedAndTheLinkKept)
{
    Fixture f;
    f.startUntitled();
    f.window.head.ScoreSaved = false;
    const QString loop = f.dir.filePath(QStringLiteral("loop.vls"));
    const QString back = f.dir.filePath(QStringLiteral("back.vls"));
    ASSERT_TRUE(QFile::link(back, loop));
    // loop.vls names back.vls and back.vls names loop.vls, so neither resolves to a file.
    ASSERT_TRUE(QFile::link(loop, back));
    f.dialogAnswers.push_back(loop);
    // The save fails with the system's ELOOP reason and leaves the window untitled and modified.
    EXPECT_FALSE(f.commands->saveAs());
    EXPECT_EQ(f.prompts->texts(),
        QStringList { notation::kWriteFailedMessage + u'\n' + loop + u'\n'
            + QString::fromLocal8Bit(std::strerror(ELOOP)) });
    EXPECT_TRUE(QFileInfo(loop).isSymLink());
    EXPECT_TRUE(notation::IsTemplatePath(f.window.head.CurrentFile));
    EXPECT_FALSE(f.window.head.ScoreSaved);
    EXPECT_TRUE(QFileInfo(back).isSymLink());
    // Links that name nothing show only among the system's entries.
    EXPECT_EQ(
        QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList { QStringLiteral("back.vls"), QStringLiteral("loop.vls") }));
}

// A text in more fonts than the open reads is never written, however it came into the editor.
TEST(ScoreFileCommands, ASaveOfATextInTooManyFontsKeepsTheOldFile)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    writeScore(song, 1);
    f.commands->OpenVls(song);
    const QByteArray before = readAll(song);
    // The too-many-fonts text goes straight into the box, bypassing the open's check, so the save
    // must check it by itself.
    ASSERT_TRUE(f.window.box.setTextRTF(QString::fromLatin1(rtfInFonts(int(platform::kMostFonts) + 1))));

    EXPECT_FALSE(f.commands->save());
    EXPECT_EQ(f.prompts->texts(), QStringList { frame::kSaveTooManyFontsMessage });
    EXPECT_EQ(readAll(song), before);
}

TEST(ScoreFileCommands, SaveAsMovesTheRegistrationAndKeepsTheHeadersDrumSwitch)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    writeScore(song, 1);
    f.commands->OpenVls(song);
    ASSERT_EQ(f.entry(song), kOwnId);
    // The header's switch is on while the window's is off. The copy read back carries the header's
    // value.
    f.window.head.DrumPZ = true;
    f.window.drumPZ = false;
    const QString copy = f.path(QStringLiteral("copy.vls"));
    f.dialogAnswers.push_back(copy);
    EXPECT_TRUE(f.commands->saveAs());
    EXPECT_EQ(f.dialogs[0].first.title, QStringLiteral("另存简谱..."));
    EXPECT_EQ(f.dialogs[0].first.filters.value(0), QStringLiteral("Vls文件(*.vls)"));
    EXPECT_EQ(f.window.head.CurrentFile, copy);
    EXPECT_EQ(f.entry(copy), kOwnId);
    EXPECT_EQ(f.entry(song), 0);
    // The copy is read back with empty second and third arguments, and only its header's drum
    // switch is checked.
    EXPECT_TRUE(frame::ReadVls(copy, {}, {}).header.DrumPZ);

    // Cancelled: nothing changes.
    EXPECT_FALSE(f.commands->saveAs());
    EXPECT_EQ(f.window.head.CurrentFile, copy);
}

TEST(ScoreFileCommands, NewNeverLosesUnsavedWork)
{
    struct Case {
        const char* name;
        PromptAnswer answer;
        QString saveAs; // the save dialog's answer
        QStringList messages; // after the question
        bool opened; // the template in this window
    };
    // Each case starts from an untitled window with typed text and answers the save-first
    // question.
    const std::vector<Case> cases = {
        { "Yes, save cancelled: kept", PromptAnswer::Yes, QString(), {}, false },
        // Saved, the window shows a named score: the template goes to a further window, whose start
        // fails here.
        { "Yes, saved: a further window", PromptAnswer::Yes, QStringLiteral("saved.vls"),
            { frame::kStartFailedMessage }, false },
        { "No: the template", PromptAnswer::No, QString(), {}, true },
        { "Cancel: kept", PromptAnswer::Cancel, QString(), {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.startUntitled();
        f.window.box.setText(QStringLiteral("typed"));
        f.window.head.ScoreSaved = false;
        f.prompts->answers.push_back(c.answer);
        // A dialog answer is queued only for the case that saves, so the other cases see an empty
        // answer.
        if (!c.saveAs.isEmpty())
            f.dialogAnswers.push_back(f.dir.filePath(c.saveAs));
        f.commands->newScore();
        EXPECT_EQ(f.prompts->texts(), QStringList { frame::kSaveFirstQuestion } + c.messages);
        // The typed text is gone only when the template was loaded in this window.
        EXPECT_EQ(f.window.box.Text() != QStringLiteral("typed"), c.opened);
        // The flag is set when the template was loaded fresh or when the save went through.
        const bool saved = c.opened || !c.saveAs.isEmpty();
        EXPECT_EQ(f.window.head.ScoreSaved, saved);
    }
}

// From a modified named score, New starts a further window (whose start fails here) and asks nothing:
// the score stays in this window as it is.
TEST(ScoreFileCommands, NewFromANamedScoreAsksNothing)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    writeScore(song, 1);
    f.commands->OpenVls(song);
    f.window.box.setText(QStringLiteral("typed"));
    f.window.head.ScoreSaved = false;
    f.commands->newScore();
    EXPECT_EQ(f.prompts->texts(), QStringList { frame::kStartFailedMessage });
    EXPECT_TRUE(f.dialogs.empty());
    EXPECT_EQ(f.window.head.CurrentFile, song);
    EXPECT_EQ(f.window.box.Text(), QStringLiteral("typed"));
    EXPECT_FALSE(f.window.head.ScoreSaved);
}

TEST(ScoreFileCommands, ANamedWindowOpensAnotherScoreInAFurtherWindow)
{
    Fixture f;
    const QString song = f.path(QStringLiteral("song.vls"));
    const QString other = f.path(QStringLiteral("other.vls"));
    writeScore(song, 1);
    writeScore(other, 1);
    f.commands->OpenVls(song);
    const QString text = f.window.box.Text();
    // The injected program does not exist: the start fails and says so.
    f.commands->OpenVls(other);
    EXPECT_EQ(f.prompts->texts(), QStringList { frame::kStartFailedMessage });
    // The named score stays in this window, unchanged.
    EXPECT_EQ(f.window.head.CurrentFile, song);
    EXPECT_EQ(f.window.box.Text(), text);
    // Window position values are written to the registry's ini file under WinPos and WindowPos,
    // even though starting the further window failed.
    EXPECT_EQ(platform::ReadIniValue(QStringLiteral("WinPos"), QStringLiteral("WindowPos"),
                  f.commands->services().registry.iniFile()),
        QStringLiteral("1200,900,12000,9000,Normal"));
}

// An open lists its score in the recent files once the score shows, here or in the window that has it; a
// further window started for it lists it when it opens it, and may refuse it.
TEST(ScoreFileCommands, AnOpenListsTheScoreWhereItShows)
{
    struct Case {
        const char* name;
        bool named; // this window shows a named score, else an untitled one
        frame::RaiseVerdict verdict; // of the window registered for the score
        bool listed;
        int closes;
    };
    // The listed and closes columns give the expected outcome for each verdict: the score is
    // listed only when some window shows it, and this window closes only when it was untitled and
    // the other came up.
    const Case cases[] = {
        { "untitled: the score's window comes up and this one goes", false, frame::RaiseVerdict::Raised, true,
            1 },
        { "untitled: the score's window does not answer", false, frame::RaiseVerdict::Busy, true, 0 },
        { "named: the score's window comes up", true, frame::RaiseVerdict::Raised, true, 0 },
        { "named: the score's window is gone, a further window is started", true, frame::RaiseVerdict::Gone,
            false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const QString song = f.path(QStringLiteral("song.vls"));
        const QString other = f.path(QStringLiteral("other.vls"));
        writeScore(song, 1);
        writeScore(other, 1);
        if (c.named)
            f.commands->OpenVls(song);
        else
            f.startUntitled();
        const QStringList before = frame::RecentFiles::Entries();
        // Another window, id 4242, holds other, so the open calls restoreWindow and gets the
        // scripted verdict.
        ASSERT_TRUE(f.commands->services().registry.Register(other, 4242));
        f.raiseVerdict = c.verdict;
        f.commands->OpenVls(other);
        // When the score is listed, other goes to the front of the list as it stood before.
        EXPECT_EQ(frame::RecentFiles::Entries(), c.listed ? QStringList { other } + before : before);
        EXPECT_EQ(f.window.closes, c.closes);
    }
}

TEST(ScoreFileCommands, RecentItemsOpenWhatTheyName)
{
    Fixture f;
    f.startUntitled();
    // An empty path stands for the no-history item and gives the same missing message as a file
    // that is gone.
    f.commands->openRecentFile(QString()); // the "no history" item
    f.commands->openRecentFile(f.path(QStringLiteral("gone.vls")));
    EXPECT_EQ(
        f.prompts->texts(), (QStringList { frame::kRecentMissingMessage, frame::kRecentMissingMessage }));

    const QString amp = f.path(QStringLiteral("R&B.vls"));
    writeScore(amp, 1);
    f.commands->AddRecentFile(amp);
    const frame::RecentMenuItem item = frame::RecentFiles::ShowRecentFiles()[0];
    // The menu caption gets the &1 shortcut prefix, and each & in the path is doubled so it shows
    // literally.
    EXPECT_EQ(item.caption, QStringLiteral("&1 ") + QString(amp).replace(u'&', QStringLiteral("&&")));
    f.commands->openRecentFile(item.path);
    EXPECT_EQ(f.window.head.CurrentFile, amp);
}

TEST(ScoreFileCommands, FormatWinPosWritesShortestNumbers)
{
    // Whole values print with no decimals and the last field is Normal or Maximized. 1e7 prints as
    // 10000000; 0.5 and 7.25 keep only the digits they need.
    EXPECT_EQ(
        frame::FormatWinPos(1200, 900, 12000, 9000, false), QStringLiteral("1200,900,12000,9000,Normal"));
    EXPECT_EQ(
        frame::FormatWinPos(0.5, -15, 1e7, 7.25, true), QStringLiteral("0.5,-15,10000000,7.25,Maximized"));
}
