#include "app/editor/parts/main_form_editing.h"
#include "app/editor/parts/main_form_score_files.h"
#include "app/editor/window/main_form.h"
#include "app/frame/process_state.h"
#include "app/frame/recent_files.h"
#include "app/frame/score_file_commands.h"
#include "app/frame/start_args.h"
#include "app/frame/write_vls.h"
#include "app/notation/play_order.h"
#include "platform/richtext/rich_text_edit.h"
#include "platform/richtext/rich_text_format.h"
#include "platform/settings/program_folder.h"
#include "tests/editing/score_builder.h"
#include "tests/editor/window_fixture.h"
#include "tests/support/fake_devices.h"
#include "tests/support/scoretool_run.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <utility>
#include <vector>

using namespace tunvale;

namespace {

editor::MainFormServices silentServices()
{
    editor::MainFormServices services;
    services.midiDevices = std::make_unique<tunvale::testing::FakeDevices>();
    return services;
}

QString sample(const QString& name)
{
    return frame::ScorePathKey(
        QDir(platform::ProgramFolder::dataDir()).filePath(QStringLiteral("vls/") + name));
}

// A score whose lines stand as far apart as they can: `first`, then `paragraphs` paragraphs of `words`
// words of digits in 宋体 at 12 points, each word as wide as `fill` of the page's lines.
QByteArray SpacedScore(
    const std::vector<tunvale::testing::ScoreLine>& first, int paragraphs, int words, double fill)
{
    platform::RunFormat run;
    run.font = tunvale::testing::kSong;
    run.halfPoints = 24;
    const QFontMetricsF metrics(platform::ToCharFormat(run).font());
    const notation::ScoreHeader margins;
    const double line = platform::TwipsToPixels(
        frame::Process().start.PageWidthTwips - margins.LeftSpace - margins.RightSpace);
    const QString word(qsizetype(fill * line / metrics.horizontalAdvance(u'1')), u'1');
    QStringList paragraph(words, word);
    QString text;
    for (int i = 0; i < paragraphs; ++i)
        text += QStringLiteral("\r\n") + paragraph.join(u' ');
    platform::RichTextBox score;
    for (const tunvale::testing::ScoreLine& piece : first)
        tunvale::testing::Append(score, piece.font, piece.text);
    tunvale::testing::Append(score, run.font, text);
    score.select(0, score.TextLength());
    score.setSelFontSize(12);
    score.setSelLineSpacing(platform::kMaxTwips);
    return score.TextRTFBytes();
}

// Ends the test run with a message when what it watches has not returned after `after`: a layout that
// never ends holds the GUI thread, and with it the run.
class HangWatchdog
{
public:
    HangWatchdog(std::chrono::seconds after, const char* what)
        : thread_([returned = returned_.get_future(), after, what] {
            if (returned.wait_for(after) == std::future_status::timeout) {
                std::fprintf(
                    stderr, "%s did not return within %lld s\n", what, static_cast<long long>(after.count()));
                std::abort();
            }
        })
    {
    }
    ~HangWatchdog()
    {
        returned_.set_value();
        thread_.join();
    }

private:
    std::promise<void> returned_;
    std::thread thread_;
};

// A first row of digits too long to wrap at words.
const std::vector<tunvale::testing::ScoreLine> kLongDigitRow
    = { { tunvale::testing::kSong, QString(platform::kLongestWordWrapRun + 1, u'7') } };

// A score that wraps anywhere for a stretch too long to wrap at words in its first row (by default one of
// digits), then `paragraphs` of `words` words, written to `path`. By default it is one whose words would
// stand taller than the window lays out once they wrap at words.
bool WriteScoreThatWrapsAnywhere(const QString& path, int paragraphs = 0, int words = 10,
    const std::vector<tunvale::testing::ScoreLine>& first = kLongDigitRow)
{
    notation::ScoreHeader header;
    header.CurrentFile = frame::ScorePathKey(path);
    // A word stands more than half a line wide in the font this process shows 宋体 in and in the narrower
    // Song-style font of the test tool: ten words a paragraph take ten lines wrapped at words, and eight at
    // the most wrapped anywhere.
    if (paragraphs == 0)
        paragraphs = int(0.9 * platform::kMaxTextHeight / platform::TwipsToPixels(platform::kMaxTwips) / 8);
    return frame::WriteVls(
        header, {}, SpacedScore(first, paragraphs, words, 0.7), {}, notation::PlayOrder {});
}

// Such a score open in a window `width` pixels wide.
editor::MainForm& OpenScoreThatWrapsAnywhere(tunvale::testing::WindowTest& t, int paragraphs = 0,
    int words = 10, int width = 1280, const std::vector<tunvale::testing::ScoreLine>& first = kLongDigitRow)
{
    const QString path = frame::ScorePathKey(t.user.file(QStringLiteral("tall.vls")));
    EXPECT_TRUE(WriteScoreThatWrapsAnywhere(path, paragraphs, words, first));
    editor::MainForm& form = t.load(path);
    form.resize(width, 900);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();
    return form;
}

} // namespace

TEST(MainFormScoreFiles, TheStartScoreOpensRegisteredAndInTheRecentItems)
{
    tunvale::testing::ScopedUserFolder user;
    tunvale::testing::ScopedSettingsFolder settings;
    tunvale::testing::ScopedPrompts prompts;
    frame::Process().ScoreHeader = {};
    frame::Process().start = {};
    frame::Process().ScoreHeader.CurrentFile = sample(QStringLiteral("molihua.vls"));
    {
        editor::MainForm form(silentServices());
        ASSERT_TRUE(form.load());
        editor::MainFormScoreFiles& files = form.part<editor::MainFormScoreFiles>();
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(u'|').toStdString();
        EXPECT_EQ(frame::Process().ScoreHeader.CurrentFile, sample(QStringLiteral("molihua.vls")));
        EXPECT_FALSE(form.editor().Text().isEmpty());
        EXPECT_TRUE(frame::Process().ScoreHeader.ScoreSaved);
        EXPECT_EQ(files.commands().services().registry.FindFileWindow(sample(QStringLiteral("molihua.vls"))),
            files.commands().services().ownId);
        form.menu(QStringLiteral("File"))->aboutToShow();
        EXPECT_EQ(form.action(QStringLiteral("mLastFile"), 0)->text(),
            QStringLiteral("&1 ") + sample(QStringLiteral("molihua.vls")));
        EXPECT_EQ(form.action(QStringLiteral("mLastFile"), 0)->data().toString(),
            sample(QStringLiteral("molihua.vls")));
        EXPECT_TRUE(form.action(QStringLiteral("SaveVls"))->isEnabled());
        EXPECT_TRUE(form.action(QStringLiteral("InputVls(1)"))->isEnabled());
        form.close();
    }
    // The window closed: so did its entry.
    EXPECT_EQ(frame::OpenScoreRegistry().FindFileWindow(sample(QStringLiteral("molihua.vls"))), 0);
}

// 4,000 lines at 1638 points stand taller than the window's layout can count: the score is refused at
// open with a message, and the window keeps its score as it was.
TEST(MainFormScoreFiles, AScoreTooTallToShowIsRefusedAndTheWindowKeepsItsScore)
{
    tunvale::testing::WindowTest t;
    editor::MainForm& form = t.load();
    form.show();
    const QString text = form.editor().Text();
    const QString untitled = frame::Process().ScoreHeader.CurrentFile;
    notation::ScoreHeader header;
    header.CurrentFile = frame::ScorePathKey(t.user.file(QStringLiteral("tall.vls")));
    const QByteArray rtf = "{\\rtf1 " + QByteArray("\\fs3276 1\\par ").repeated(4000) + "}";
    ASSERT_TRUE(frame::WriteVls(header, {}, rtf, {}, notation::PlayOrder {}));

    form.part<editor::MainFormScoreFiles>().commands().OpenVls(header.CurrentFile);
    EXPECT_EQ(t.prompts->texts(),
        QStringList { frame::CannotOpenText(header.CurrentFile, frame::kTallTextReason) });
    EXPECT_EQ(form.editor().Text(), text);
    EXPECT_EQ(frame::Process().ScoreHeader.CurrentFile, untitled);
}

// Characters at 1638 points stand a line each. Typing, of text on a lyric line or of notes on a notation
// line, goes on as long as the window can show the score: a key or a command that would make it taller is
// refused with a message, and what the window took is saved and opens again. A score made taller another
// way is not saved, and its file stays as it was.
TEST(MainFormScoreFiles, TypingStopsAtTheTallestScoreTheOpenTakesAndASaveNeverPassesIt)
{
    using namespace tunvale::testing;
    for (const auto& [font, character] : { std::pair(kSong, u'1'), std::pair(kNote, char16_t(Note(1))) }) {
        SCOPED_TRACE(font.toStdString());
        WindowTest t;
        notation::ScoreHeader header;
        header.CurrentFile = frame::ScorePathKey(t.user.file(QStringLiteral("tall.vls")));
        const auto rtfOf = [&](int characters) {
            platform::RichTextBox score;
            Append(score, font, QString(characters, character));
            score.select(0, score.TextLength());
            score.setSelFontSize(1638);
            return score.TextRTFBytes();
        };
        const auto opens = [&](int characters) {
            return !frame::UnshowableTextReason(
                QString::fromLatin1(rtfOf(characters)), header.LeftSpace, header.RightSpace);
        };
        int most = 1;
        for (int step = 2048; step > 0; step /= 2) {
            if (opens(most + step))
                most += step;
        }
        ASSERT_GT(most, 1000);
        ASSERT_TRUE(frame::WriteVls(header, {}, rtfOf(most - 5), {}, notation::PlayOrder {}));
        const auto open = [&]() -> editor::MainForm& {
            t.form.reset();
            editor::MainForm& form = t.load(header.CurrentFile);
            form.show();
            return form;
        };

        editor::MainForm& typed = open();
        ASSERT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();
        typed.editor().setSelStart(typed.editor().TextLength());
        for (int i = 0; i < 10; ++i) {
            QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            QApplication::sendEvent(typed.editorView(), &one);
        }
        // A command is held to the same height: a tempo mark behind the last key is refused as it was.
        typed.action(QStringLiteral("ShuoDu(0)"))->trigger();
        const QString text = typed.editor().Text();
        EXPECT_EQ(text, QString(text.size(), character));
        EXPECT_GT(text.size(), most - 5);
        EXPECT_EQ(t.prompts->texts(), QStringList(11 - (text.size() - (most - 5)), editor::kTypingRefused));
        ASSERT_TRUE(typed.part<editor::MainFormScoreFiles>().commands().save());
        t.prompts->shown.clear();
        EXPECT_EQ(open().editor().Text(), text);
        EXPECT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();

        editor::MainForm& taller = *t.form;
        QFile file(header.CurrentFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        file.close();
        taller.editor().setSelStart(taller.editor().TextLength());
        taller.editor().setSelText(QString(2, character));
        EXPECT_FALSE(taller.part<editor::MainFormScoreFiles>().commands().save());
        EXPECT_EQ(t.prompts->texts(), QStringList { frame::kSaveTooTallMessage });
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), saved);
        frame::Process().ScoreHeader.ScoreSaved = true;
    }
}

// A score more than half as tall as the window lays out, of paragraphs that fill most of a line, is
// measured on the page whatever the window's width: typed into, it saves in a narrow window and in a
// wide one, and opens again.
TEST(MainFormScoreFiles, ATallScoreSavesAtEveryWindowWidth)
{
    tunvale::testing::WindowTest t;
    notation::ScoreHeader header;
    header.CurrentFile = frame::ScorePathKey(t.user.file(QStringLiteral("tall.vls")));
    const int lines = int(0.6 * platform::kMaxTextHeight / platform::TwipsToPixels(platform::kMaxTwips));
    ASSERT_TRUE(frame::WriteVls(header, {},
        SpacedScore({ { tunvale::testing::kSong, QStringLiteral("1") } }, lines, 1, 0.7), {},
        notation::PlayOrder {}));
    for (const int width : { 1000, 1590 }) {
        SCOPED_TRACE(width);
        t.form.reset();
        editor::MainForm& form = t.load(header.CurrentFile);
        form.resize(width, 900);
        form.show();
        QCoreApplication::processEvents();
        form.editor().setSelStart(0);
        QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QApplication::sendEvent(form.editorView(), &one);
        const QString typed = form.editor().Text();
        EXPECT_TRUE(form.part<editor::MainFormScoreFiles>().commands().save());
        EXPECT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();
        t.form.reset();
        EXPECT_EQ(t.load(header.CurrentFile).editor().Text(), typed);
        EXPECT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();
    }
}

// A space that ends the stretch is refused, and a digit added to it goes in.
TEST(MainFormScoreFiles, TypingThatMakesEveryLineWrapAnewIsMeasured)
{
    tunvale::testing::WindowTest t;
    editor::MainForm& form = OpenScoreThatWrapsAnywhere(t);
    const QString opened = form.editor().Text();

    form.editor().setSelStart(500);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(form.editorView(), &space);
    EXPECT_EQ(t.prompts->texts(), QStringList { editor::kTypingRefused });
    EXPECT_TRUE(form.editor().Text() == opened);

    t.prompts->shown.clear();
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(form.editorView(), &seven);
    EXPECT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();
    EXPECT_EQ(form.editor().Text().size(), opened.size() + 1);
    EXPECT_TRUE(form.part<editor::MainFormScoreFiles>().commands().save());
    frame::Process().ScoreHeader.ScoreSaved = true;
}

// A score that wraps anywhere, laid out in a wide window and typed into far down, then the window made
// narrower than the page: the resize returns, and the lines keep the page's width. Were they as narrow as
// the wide window's margins leave them in the narrow one, every digit would stand a line of its own, and
// the text far taller than Qt's layout ever finishes.
TEST(MainFormScoreFiles, NarrowingTheWindowKeepsTheLinesAtThePageWidth)
{
    tunvale::testing::WindowTest t;
    editor::MainForm& form = OpenScoreThatWrapsAnywhere(t, 200, 1, 2200);
    form.editor().setSelStart(form.editor().TextLength() - 10);
    QInputMethodEvent commit;
    commit.setCommitString(QString(997, u'7'));
    QApplication::sendEvent(form.editorView(), &commit);
    ASSERT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();
    const int lines = form.editor().LineCount();

    {
        const HangWatchdog watchdog(std::chrono::seconds(60), "the resize");
        form.resize(420, 900);
        // The caret blinks before the margins follow the new width: its place lays the text out up to it.
        form.editorView()->cursorRect();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(form.editor().LineCount(), lines);
    frame::Process().ScoreHeader.ScoreSaved = true;
}

// Backspace, Delete, Ctrl+Backspace and Ctrl+X that end the stretch are refused as such a key is, and
// leave the text as it was; Backspace in the words goes in.
TEST(MainFormScoreFiles, DeletingThatMakesEveryLineWrapAnewIsMeasured)
{
    tunvale::testing::WindowTest t;
    editor::MainForm& form = OpenScoreThatWrapsAnywhere(t);
    const QString opened = form.editor().Text();
    struct Deletion {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int selected;
    };
    const auto press = [&form](int at, const Deletion& d) {
        form.editor().select(at, d.selected);
        QKeyEvent down(QEvent::KeyPress, d.key, d.modifiers, d.text);
        QApplication::sendEvent(form.editorView(), &down);
    };
    const Deletion backspace { Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), 0 };
    for (const Deletion& d :
        { backspace, Deletion { Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"), 0 },
            Deletion { Qt::Key_Backspace, Qt::ControlModifier, QString(), 0 },
            Deletion { Qt::Key_X, Qt::ControlModifier, QString(), 1 } }) {
        SCOPED_TRACE(QKeySequence(d.modifiers | Qt::Key(d.key)).toString().toStdString());
        press(500, d);
        EXPECT_EQ(t.prompts->texts().join(u'|').toStdString(), editor::kTypingRefused.toStdString());
        EXPECT_TRUE(form.editor().Text() == opened);
        t.prompts->shown.clear();
    }
    press(int(opened.size()), backspace);
    EXPECT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();
    EXPECT_TRUE(form.editor().Text() == opened.chopped(1));
    frame::Process().ScoreHeader.ScoreSaved = true;
}

// A command that ends the stretch, of digits or of ornament letters before their note, is refused as such
// a key is: the text, the selection and the saved flag stay as they were, and there is nothing to undo.
// Where the stretch stays, the same command goes in.
TEST(MainFormScoreFiles, CommandsThatMakeEveryLineWrapAnewAreMeasured)
{
    using namespace tunvale::testing;
    const int run = int(platform::kLongestWordWrapRun) + 1;
    struct Command {
        const char* item;
        int start;
        int length;
    };
    const struct {
        std::vector<ScoreLine> first;
        std::vector<Command> refused;
        Command ordinary;
    } scores[] = {
        { kLongDigitRow, { { "ShuoDu(0)", 500, 0 }, { "InstrHQF", 500, 0 } }, { "ShuoDu(0)", 0, 0 } },
        { { { kSymbol, QString(run, u'F') }, { kNote, Codes({ Note(1) }) } },
            { { "KillFormat", run, 1 }, { "instrBY(0)", run, 1 }, { "jph(0)", 500, 0 },
                { "QiangRuo(3)", 500, 0 } },
            { "jph(0)", 0, 0 } },
    };
    for (const auto& [first, refused, ordinary] : scores) {
        WindowTest t;
        editor::MainForm& form = OpenScoreThatWrapsAnywhere(t, 0, 10, 1280, first);
        editor::UndoEngine& undo = form.part<editor::MainFormEditing>().undo();
        const QString opened = form.editor().Text();
        const auto trigger = [&form](const Command& command) {
            form.editor().select(command.start, command.length);
            form.action(QString::fromLatin1(command.item))->trigger();
        };
        for (const Command& command : refused) {
            SCOPED_TRACE(command.item);
            trigger(command);
            EXPECT_EQ(t.prompts->texts(), QStringList { editor::kTypingRefused });
            EXPECT_TRUE(form.editor().Text() == opened);
            EXPECT_EQ(std::pair(form.editor().SelStart(), form.editor().SelLength()),
                std::pair(command.start, command.length));
            EXPECT_EQ(undo.getUndoCount(), 0);
            EXPECT_TRUE(frame::Process().ScoreHeader.ScoreSaved);
            t.prompts->shown.clear();
        }
        trigger(ordinary);
        EXPECT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();
        EXPECT_EQ(form.editor().Text().size(), opened.size() + 1);
        EXPECT_EQ(undo.getUndoCount(), 1);
        frame::Process().ScoreHeader.ScoreSaved = true;
    }
}

// The test tool measures typing on the score's page, as the window does: a Space or a Backspace that ends
// the stretch is refused with the message there too, and the text stays as it was.
TEST(MainFormScoreFiles, TheToolMeasuresTypingAsTheWindowDoes)
{
    QTemporaryDir dir;
    const QString score = dir.filePath(QStringLiteral("tall.vls"));
    ASSERT_TRUE(WriteScoreThatWrapsAnywhere(score));
    for (const QString& key : { QStringLiteral("Space"), QStringLiteral("Backspace") }) {
        SCOPED_TRACE(key.toStdString());
        const QString out = dir.filePath(key + QStringLiteral(".rtf"));
        const tunvale::testing::ScoretoolResult result
            = tunvale::testing::RunScoretool({ QStringLiteral("edit"), score, QStringLiteral("--sel"),
                QStringLiteral("500"), QStringLiteral("0"), QStringLiteral("--keys"), key, out });
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(editor::kTypingRefused)) << result.errors.toStdString();
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        platform::RichTextBox text;
        ASSERT_TRUE(text.setTextRTF(QString::fromLatin1(written.readAll())));
        EXPECT_TRUE(text.Text().startsWith(QString(platform::kLongestWordWrapRun + 1, u'7') + u'\r'));
    }
}

// A line of any length that the window takes, typed or pasted, is saved and opens again, laid out at
// the page's width.
TEST(MainFormScoreFiles, LongLinesTypedOrPastedAreSavedAndOpenAgain)
{
    tunvale::testing::WindowTest t;
    notation::ScoreHeader header;
    header.CurrentFile = frame::ScorePathKey(t.user.file(QStringLiteral("line.vls")));
    const QByteArray rtf = "{\\rtf1 " + QByteArray(10'000, '1') + "\\par 1 2 3\\par}";
    ASSERT_TRUE(frame::WriteVls(header, {}, rtf, {}, notation::PlayOrder {}));
    const auto reopen = [&]() -> editor::MainForm& {
        t.form.reset();
        editor::MainForm& form = t.load(header.CurrentFile);
        form.show();
        EXPECT_TRUE(t.prompts->texts().isEmpty()) << t.prompts->texts().join(u'|').toStdString();
        EXPECT_EQ(frame::Process().ScoreHeader.CurrentFile, header.CurrentFile);
        return form;
    };
    const auto firstLine = [](editor::MainForm& form) { return form.editor().Text().section(u'\r', 0, 0); };

    editor::MainForm& typed = reopen();
    typed.editor().setSelStart(10'000);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(typed.editorView(), &down);
    ASSERT_EQ(firstLine(typed), QString(10'000, u'1') + u'5');
    ASSERT_TRUE(typed.part<editor::MainFormScoreFiles>().commands().save());

    editor::MainForm& pasted = reopen();
    ASSERT_EQ(firstLine(pasted), QString(10'000, u'1') + u'5');
    pasted.editor().select(0, 10'001);
    pasted.action(QStringLiteral("mnuCopy"))->trigger();
    pasted.editor().setSelStart(10'001);
    pasted.action(QStringLiteral("mnuPaste"))->trigger();
    ASSERT_TRUE(pasted.part<editor::MainFormScoreFiles>().commands().save());

    editor::MainForm& again = reopen();
    EXPECT_EQ(firstLine(again), (QString(10'000, u'1') + u'5').repeated(2));
    EXPECT_GT(again.editor().LineCount(), 100);
    EXPECT_EQ(again.editorView()->wordWrapMode(), QTextOption::WrapAnywhere);
}

// A score goes into the editor with the margins it is to have, in one change of the text: its lines are
// laid out once, and every paragraph has the indents that the margins give.
TEST(MainFormScoreFiles, AScoreGoesInWithItsMarginsInOneChange)
{
    tunvale::testing::WindowTest t;
    editor::MainForm& form = t.load();
    form.show();
    // Changes that put text in or format it; the clearing before a text goes in puts nothing in.
    int changes = 0;
    QObject::connect(form.editor().document(), &QTextDocument::contentsChange,
        [&changes](int, int, int added) { changes += added > 0; });
    const QString score = t.sampleScore(QStringLiteral("molihua.vls"));
    form.part<editor::MainFormScoreFiles>().commands().OpenVls(score, true);
    ASSERT_EQ(frame::Process().ScoreHeader.CurrentFile, frame::ScorePathKey(score));
    EXPECT_EQ(changes, 1);
    const auto [left, right] = form.layoutIndents(0);
    for (QTextBlock block = form.editor().document()->begin(); block.isValid(); block = block.next()) {
        const platform::ParagraphFormat format = platform::ToParagraphFormat(block.blockFormat());
        EXPECT_EQ(std::pair(format.leftIndent, format.rightIndent), std::pair(left, right));
    }
}
