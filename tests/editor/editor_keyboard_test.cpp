/*
 * Tests the editor's keyboard handling from Qt events to the resulting text, fonts, selection and
 * undo history. Each test builds a Keys fixture: it fills a RichTextBox with score lines, builds
 * an UndoEngine, then NoteCommands and EditorKeyboard on top of it, and routes the box's
 * KeyDown/KeyUp signals into the keyboard. Input-method events go through InputMethodFilter. Keys
 * are sent as real press/release events to the view, so every check covers the whole path.
 * Expected text is compared through Hex, so a failing check shows code points rather than glyphs.
 */
#include "app/editor/editing/editor_keyboard.h"
#include "app/editor/editing/input_method_filter.h"
#include "app/editor/editing/notation_keys.h"
#include "app/editor/editing/symbol_run.h"
#include "tests/editing/score_builder.h"
#include "tests/support/scripted_prompts.h"

#include "platform/richtext/rich_text_edit.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace tunvale;
using namespace tunvale::editor;
using namespace tunvale::testing;

namespace {

// Builds a note code arithmetically. degree 1..7 steps by 1, dur by 7, row by 42 and block by 294,
// so one row holds 6 durations and one block holds 7 rows. For example, N(2, 0, 1, 3) = 0x4E00 +
// 42 + 21 + 1 = 0x4E40. The tests undo this with (code - 0x4E00) % 294 / 42 for the row and % 42 /
// 7 for the duration.
constexpr int N(int degree, int block = 0, int row = 0, int dur = 0)
{
    return 0x4E00 + block * 294 + row * 42 + dur * 7 + degree - 1;
}

// An editor view with the window's key handling in front of the undo engine's.
struct Keys {
    platform::RichTextEdit view;
    platform::RichTextBox& editor = view.box();
    notation::ScoreHeader header;
    notation::ColorScheme colors;
    // The fixture owns these flags, and the UndoHost and KeyboardHost built below hold pointers to
    // them. This lets a test read cmdBusy directly after a command.
    bool layoutBusy = false;
    bool cmdBusy = false;
    double notationSize = 32;
    double textSize = 12;
    // The keyboard reads this through a host callback each time, so a test can flip it between key
    // presses.
    bool nearLineEnd = false;
    // Counts calls of the host callback given second in KeyboardHost; the Ctrl+D test expects
    // exactly one.
    int cqsf = 0;
    // Holds the last text the keyboard handed to the host's panel callback, such as "字号:12".
    QString panel8;
    // Gets an entry only on a Change signal raised while cmdBusy is set. If it is non-empty, at
    // least one edit happened inside a notation command.
    std::vector<std::int16_t> busyDuringCommands;
    std::unique_ptr<UndoEngine> undo;
    std::unique_ptr<NoteCommands> commands;
    std::unique_ptr<EditorKeyboard> keyboard;
    // This member is built before undo exists, which is fine because the lambda dereferences undo
    // only when an event is filtered. That happens after the constructor has made it.
    InputMethodFilter imeFilter { [this] { return undo->CaretOnNotationLine(); } };

    // The order matters. The text is filled and the edit rule set before the undo engine is built.
    // Commands and keyboard take *undo, so they come after it. The signals are connected only once
    // keyboard exists, because their lambdas call it.
    explicit Keys(std::initializer_list<ScoreLine> lines)
    {
        FillScore(editor, lines);
        editor.setEditRule(std::make_unique<SymbolRunRule>(editor));
        undo = std::make_unique<UndoEngine>(editor, UndoHost { &header, &layoutBusy, &cmdBusy, {}, {} });
        commands = std::make_unique<NoteCommands>(editor, *undo);
        keyboard = std::make_unique<EditorKeyboard>(editor, *undo, *commands,
            KeyboardHost { &notationSize, &textSize, &cmdBusy, &colors, [this] { return nearLineEnd; },
                [this] { ++cqsf; }, [this](const QString& t) { panel8 = t; } });
        // The key code is passed by reference, so the keyboard's handler can change the code the
        // box then acts on.
        QObject::connect(&editor, &platform::RichTextBox::KeyDown,
            [this](int& code, int shift) { keyboard->KeyDown(code, shift); });
        QObject::connect(&editor, &platform::RichTextBox::KeyUp,
            [this](int& code, int shift) { keyboard->KeyUp(code, shift); });
        QObject::connect(&editor, &platform::RichTextBox::Change, [this] {
            if (cmdBusy)
                busyDuringCommands.push_back(cmdBusy);
        });
        // The filter sits on the view, not on the box, so it sees input-method events before the
        // view handles them.
        view.installEventFilter(&imeFilter);
    }

    // Sends a press and then a release carrying the same text. This exercises both KeyDown and
    // KeyUp, and a keypad key is marked only through Qt::KeypadModifier.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&view, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(&view, &up);
    }
    // The line's break is stripped, so expectations list only the line's own characters.
    QString line(int i = 0) const { return editor.LineText(i).remove(QStringLiteral("\r\n")); }
};

} // namespace

TEST(EditorKeyboard, TypingNotesFromTheMainKeysAndTheKeypad)
{
    // The caret is set after the opening bar line. Digits from the main keys and from the keypad
    // both become notes, and '.', '=' and keypad '/' become the codes listed in the expectation.
    // The letter 'a' adds nothing on a notation line.
    Keys k({ { kNote, Codes({ kBar }) }, { kSong, QStringLiteral("歌") } });
    k.editor.setSelStart(1);
    k.press(Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    k.press(Qt::Key_2, Qt::KeypadModifier, QStringLiteral("2"));
    k.press(Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    k.press(Qt::Key_Equal, Qt::NoModifier, QStringLiteral("="));
    k.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); // swallowed
    k.press(Qt::Key_Slash, Qt::KeypadModifier, QStringLiteral("/"));
    EXPECT_EQ(Hex(k.line()), Hex(Codes({ kBar, N(1), N(2), 0x62C2, 0x6352, u'(' })));
    // Position 5 holds the '(' from keypad '/', which is expected in the grace font. Position 2
    // holds N(2), which keeps the note font.
    k.editor.select(5, 1);
    EXPECT_EQ(k.editor.SelFontName(), kGrace);
    k.editor.select(2, 1);
    EXPECT_EQ(k.editor.SelFontName(), kNote);
    // On a lyric line the keys type what they are.
    k.editor.setSelStart(k.editor.TextLength());
    k.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(k.line(1), QStringLiteral("歌a"));
    // Typing on the lyric line also updates the size panel with the text size, 12.
    EXPECT_EQ(k.panel8, QStringLiteral("字号:12"));
}

TEST(EditorKeyboard, ShiftPAndShiftDCycles)
{
    Keys k({ { kNote, Codes({ N(1) }) } });
    // Reads the row and duration index of the single note, using the layout that N encodes.
    auto octaveRow = [&] { return (k.line()[0].unicode() - 0x4E00) % 294 / 42; };
    auto durIndex = [&] { return (k.line()[0].unicode() - 0x4E00) % 42 / 7; };
    k.editor.select(0, 1);
    std::vector<int> rows;
    for (int i = 0; i < 3; ++i) {
        k.press(Qt::Key_P, Qt::ShiftModifier, QStringLiteral("P"));
        rows.push_back(octaveRow());
    }
    EXPECT_EQ(rows, (std::vector<int> { 2, 1, 0 })); // arguments 3, 2, 1
    rows.clear();
    // Shift+X between the presses resets the cycle, so the next Shift+P again yields row 2.
    k.press(Qt::Key_X, Qt::ShiftModifier, QStringLiteral("X"));
    k.press(Qt::Key_P, Qt::ShiftModifier, QStringLiteral("P"));
    rows.push_back(octaveRow());
    k.press(Qt::Key_X, Qt::ShiftModifier, QStringLiteral("X"));
    k.press(Qt::Key_P, Qt::ShiftModifier, QStringLiteral("P"));
    rows.push_back(octaveRow());
    EXPECT_EQ(rows, (std::vector<int> { 2, 2 })); // 3 and 3
    std::vector<int> durations;
    for (int i = 0; i < 7; ++i) {
        k.press(Qt::Key_D, Qt::ShiftModifier, QStringLiteral("D"));
        durations.push_back(durIndex());
    }
    EXPECT_EQ(durations, (std::vector<int> { 1, 2, 3, 4, 5, 0, 1 })); // 2, 3, 4, 5, 6, 1, 2
    // Each cycle rewrites the note in place, so the line still holds one character.
    EXPECT_EQ(k.line().size(), 1);
    // Each rewrite ran with NotationCmdBusy set, and it is clear afterwards.
    EXPECT_FALSE(k.busyDuringCommands.empty());
    // cmdBusy is a bool compared with 0: the flag must be cleared once the rewrites finish.
    EXPECT_EQ(k.cmdBusy, 0);
}

TEST(EditorKeyboard, BackspaceAndDeleteTakeAnOrnamentRunWhole)
{
    for (const bool backspace : { true, false }) {
        // Positions are 0 bar, 1 'B', 2 'F', 3 N(3), 4 N(4). The B F run gets the symbol font
        // below. Backspace at 4 removes N(3) together with the run before it, and Delete at 1
        // removes the run together with N(3). Both leave the bar and N(4).
        Keys k({ { kNote, Codes({ kBar, u'B', u'F', N(3), N(4) }) } });
        k.editor.select(1, 2);
        k.editor.setSelFontName(kSymbol);
        k.editor.setSelStart(backspace ? 4 : 1);
        k.press(backspace ? Qt::Key_Backspace : Qt::Key_Delete);
        EXPECT_EQ(Hex(k.line()), Hex(Codes({ kBar, N(4) }))) << backspace;
    }
    // A run that ends a line is taken alone by Delete: the line break stays. Backspace at the next line's
    // start takes the break alone.
    for (const auto& [key, caret, left] :
        { std::tuple { Qt::Key_Delete, 1, Codes({ N(3) }) + QStringLiteral("\r\n") + Codes({ N(4) }) },
            std::tuple { Qt::Key_Backspace, 5, Codes({ N(3), u'B', u'F', N(4) }) } }) {
        // The text is N(3) B F, then "\r\n" at positions 3-4, then N(4) at 5. Delete at 1 removes
        // only B F, and Backspace at 5 removes only the break.
        Keys k({ { kNote, Codes({ N(3), u'B', u'F' }) }, { kNote, Codes({ N(4) }) } });
        k.editor.select(1, 2);
        k.editor.setSelFontName(kSymbol);
        k.editor.setSelStart(caret);
        k.press(key);
        EXPECT_EQ(Hex(k.editor.Text()), Hex(left)) << caret;
    }
}

// A notation line "| B F 1 2 p 5 |" with the mordent B F on the 1 and the dynamic p before the 5, a
// lyric line "la B F la" with the same letters on it, a notation line that opens with the staccato
// letters H G before the dynamic pppp and a 1, and a notation line "| 9 4 U+5FEB 4 |" with an accent and
// a fermata. What each key, paste, undo and mouse release leaves: a mark goes only where it is removed
// itself, an ornament, accent or fermata goes with its note where the user cuts into it, new text never
// takes the symbol font, and only a move settles the caret.
TEST(EditorKeyboard, MarksStayWhereOrnamentsGoWithTheirNotes)
{
    const QString lyric = QStringLiteral("laBFla");
    struct Case {
        const char* what;
        int start;
        int length;
        std::function<void(Keys&)> act;
        std::vector<int> line; // the notation line after it
        std::pair<int, int> selection;
        QString lyricAfter = QStringLiteral("laBFla");
        int row = 0; // the notation line it acts on
    };
    const auto key = [](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const char* text = "") {
        return [=](Keys& k) { k.press(code, modifiers, QString::fromLatin1(text)); };
    };
    // Positions are 0 bar, 1-2 'B''F', 3 N(1), 4 N(2), 5 '-', 6 N(5), 7 bar, then "\r\n". The
    // lyric line starts at 10 with 'B''F' at 12-13. The third line starts at 18 with H G * at
    // 18-20. The fourth line starts at 24 with '9' at 25 and the fermata at 27.
    const std::vector<int> whole { kBar, u'B', u'F', N(1), N(2), u'-', N(5), kBar };
    const int fermata = notation::FermataGlyph::Code;
    const std::vector<int> signed4 { kBar, u'9', N(4), fermata, N(4), kBar }; // from 24
    // Stands in for a mouse release by calling the same caret settling that the release runs.
    const auto release = [](Keys& k) { MoveCaretBeforeSymbolRun(k.editor); };
    const std::vector<Case> cases {
        { "Backspace after a mark takes it alone", 6, 0, key(Qt::Key_Backspace),
            { kBar, u'B', u'F', N(1), N(2), N(5), kBar }, { 5, 0 } },
        { "Backspace after a run takes the run and keeps its note", 3, 0, key(Qt::Key_Backspace),
            { kBar, N(1), N(2), u'-', N(5), kBar }, { 1, 0 } },
        { "Backspace behind a note takes the mark before it", 7, 0, key(Qt::Key_Backspace),
            { kBar, u'B', u'F', N(1), N(2), kBar }, { 5, 0 } },
        { "a note typed over the note after a mark", 6, 1, key(Qt::Key_3, Qt::NoModifier, "3"),
            { kBar, u'B', u'F', N(1), N(2), u'-', N(3), kBar }, { 7, 0 } },
        { "a cut of the note after a mark", 6, 1, key(Qt::Key_X, Qt::ControlModifier),
            { kBar, u'B', u'F', N(1), N(2), u'-', kBar }, { 6, 0 } },
        { "a dot typed over an ornamented note", 3, 1, key(Qt::Key_Period, Qt::NoModifier, "."),
            { kBar, 0x62C2, N(2), u'-', N(5), kBar }, { 2, 0 } },
        { "plain text pasted over an ornamented note", 3, 1,
            [](Keys& k) {
                QMimeData pasted;
                pasted.setText(QStringLiteral("12"));
                k.editor.insertMimeData(&pasted);
            },
            { kBar, u'1', u'2', N(2), u'-', N(5), kBar }, { 3, 0 } },
        { "a cut beside the letters on a lyric line", 14, 1, key(Qt::Key_X, Qt::ControlModifier), whole,
            { 14, 0 }, QStringLiteral("laBFa") },
        { "F5 between a run and its note", 3, 0, key(Qt::Key_F5), whole, { 3, 0 } },
        { "Shift+Right into a run", 1, 0, key(Qt::Key_Right, Qt::ShiftModifier), whole, { 1, 3 } },
        { "Shift+Left from behind an ornamented note", 4, 0, key(Qt::Key_Left, Qt::ShiftModifier), whole,
            { 1, 3 } },
        { "Shift+Right over a mark", 5, 0, key(Qt::Key_Right, Qt::ShiftModifier), whole, { 5, 1 } },
        { "Right over a mark", 5, 0, key(Qt::Key_Right), whole, { 7, 0 } },
        { "Ctrl+Right into a run", 18, 0, key(Qt::Key_Right, Qt::ControlModifier), whole, { 22, 0 } },
        { "an undo that puts the caret back between a run and its note", 3, 1,
            [](Keys& k) {
                k.press(Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
                k.undo->FlushSnapshot();
                k.press(Qt::Key_Z, Qt::ControlModifier);
            },
            whole, { 1, 0 } },
        { "Shift+Right over an accent", 25, 0, key(Qt::Key_Right, Qt::ShiftModifier), signed4, { 25, 2 },
            lyric, 3 },
        { "Shift+Left from behind a note under a fermata", 29, 0, key(Qt::Key_Left, Qt::ShiftModifier),
            signed4, { 27, 2 }, lyric, 3 },
        { "a mark selected with the mouse stays selected", 5, 1, release, whole, { 5, 1 } },
        { "a mouse selection of letters on a lyric line stays", 12, 1, release, whole, { 12, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keys k({ { kNote, Codes(whole) }, { kSong, lyric }, { kNote, Codes({ u'H', u'G', u'*', N(1) }) },
            { kNote, Codes(signed4) } });
        // Gives each of these ranges the symbol font: B F, '-', the lyric's B F, H G *, '9' and
        // the fermata. This matches the ranges of the line layout traced above.
        for (const auto& [start, length] :
            { std::pair { 1, 2 }, { 5, 1 }, { 12, 2 }, { 18, 3 }, { 25, 1 }, { 27, 1 } }) {
            k.editor.select(start, length);
            k.editor.setSelFontName(kSymbol);
        }
        // Commits the setup as the undo baseline. In the undo case, Ctrl+Z then takes back only
        // the typed '5' and restores the whole first line.
        k.undo->FlushSnapshot();
        k.editor.select(c.start, c.length);
        c.act(k);
        EXPECT_EQ(Hex(k.line(c.row)), Hex(Codes(c.line)));
        EXPECT_EQ(k.line(1), c.lyricAfter);
        EXPECT_EQ(std::pair(k.editor.SelStart(), k.editor.SelLength()), c.selection);
        // What is typed or pasted takes the font of the note it replaces.
        const int first = k.editor.LineIndex(c.row);
        // Checks each character from just after the line start up to the resulting caret or the
        // line's expected end, whichever comes first. Any character other than B, F, '-' or '9'
        // must carry the note font. For example, after a dot is typed over the ornamented note,
        // position 1 holds 0x62C2 and must be kNote.
        for (int at = first + 1; at < std::min(c.selection.first, first + int(c.line.size())); ++at) {
            k.editor.select(at, 1);
            if (!QStringLiteral("BF-9").contains(k.editor.SelText()))
                EXPECT_EQ(k.editor.SelFontName(), kNote) << at;
        }
    }
}

TEST(EditorKeyboard, EnterAtALineEndAsksHowTheNextLineIsTyped)
{
    ScopedPrompts prompts;
    // This is the one scripted answer. No means the new line types lyrics.
    prompts->answers.push_back(platform::PromptAnswer::No);
    Keys k({ { kNote, Codes({ kBar, N(1) }) } });
    k.editor.setSelStart(2);
    k.nearLineEnd = true;
    k.press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(prompts->texts(), QStringList({ QStringLiteral("下一行输入简谱？") }));
    EXPECT_EQ(prompts->shown[0].icon, platform::PromptIcon::Question);
    // Enter with its question counts as a single undo step.
    EXPECT_EQ(k.undo->getUndoCount(), 1);
    // Also after moving away and back the new line types lyrics.
    k.nearLineEnd = false;
    // Moving the caret away and back must not forget the lyric choice made for the new line.
    k.editor.setSelStart(0);
    k.editor.setSelStart(k.editor.TextLength());
    k.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(k.line(1), QStringLiteral("a"));
    k.editor.select(k.editor.TextLength() - 1, 1);
    EXPECT_EQ(k.editor.SelFontName(), kSong);
    EXPECT_EQ(k.editor.SelFontSize(), 12);
}

// A question the user takes time over, as a modal box does: the window's events run while it waits.
class SlowAnswers final : public platform::Prompts
{
public:
    // qWait runs the event loop for 300 ms before answering. The window's queued events and timers
    // therefore fire while the question is open, as they would under a modal box. Answers are
    // handed out in order.
    platform::PromptAnswer ask(const platform::PromptRequest&) override
    {
        QTest::qWait(300);
        const platform::PromptAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    void beep() override { }

    std::deque<platform::PromptAnswer> answers;
};

// Notes, Enter and its question, lyrics, Enter again: every step that Ctrl+Z takes back changes the
// text, and the line that Enter opened goes with its format in one step.
TEST(EditorKeyboard, EveryStepOfTypingLinesChangesTheText)
{
    auto answers = std::make_unique<SlowAnswers>();
    // The first Enter's question is answered No, so lyrics follow, and the second is answered Yes.
    answers->answers = { platform::PromptAnswer::No, platform::PromptAnswer::Yes };
    // install returns the prompts it replaces, which are restored at the end of the test.
    std::unique_ptr<platform::Prompts> previous = platform::Prompts::install(std::move(answers));
    Keys k({ { kNote, Codes({ kBar }) } });
    k.editor.setSelStart(1);
    // Each pause lets the event loop run so that pending typing is recorded before the next step.
    const auto pause = [&] { QTest::qWait(200); };
    k.press(Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    k.press(Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    pause();
    k.nearLineEnd = true;
    k.press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    k.nearLineEnd = false;
    QTest::keyClicks(&k.view, QStringLiteral("la"));
    pause();
    k.nearLineEnd = true;
    k.press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(k.editor.Text(), Codes({ kBar, N(1), N(2) }) + QStringLiteral("\r\nla\r\n"));
    // Four undo steps are expected: the notes, the first Enter with its line, the lyrics and the
    // second Enter. Each undo below must change the text, and the last undo must leave only the
    // bar line.
    EXPECT_EQ(k.undo->getUndoCount(), 4);
    QStringList texts { k.editor.Text() };
    while (k.undo->canUndo()) {
        k.undo->undo(1);
        EXPECT_NE(k.editor.Text(), texts.back()) << texts.size();
        texts << k.editor.Text();
    }
    EXPECT_EQ(texts.back(), Codes({ kBar }));
    platform::Prompts::install(std::move(previous));
}

TEST(EditorKeyboard, InputMethodOnANotationLineInsertsNothing)
{
    ScopedPrompts prompts;
    Keys k({ { kNote, Codes({ kBar }) }, { kSong, QString() } });
    k.editor.setSelStart(1);
    // A committed input-method string on a notation line is dropped, and kInputMethodMessage is
    // shown instead.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你"));
    QCoreApplication::sendEvent(&k.view, &commit);
    EXPECT_EQ(Hex(k.line()), Hex(Codes({ kBar })));
    EXPECT_EQ(prompts->texts(), QStringList({ kInputMethodMessage }));
    // On a lyric line the input method types.
    k.editor.setSelStart(k.editor.TextLength());
    QInputMethodEvent lyric;
    lyric.setCommitString(QStringLiteral("你"));
    QCoreApplication::sendEvent(&k.view, &lyric);
    EXPECT_EQ(k.line(1), QStringLiteral("你"));
}

TEST(EditorKeyboard, CtrlDDeletesNothingAndCtrlZUndoesOneStep)
{
    Keys k({ { kNote, Codes({ kBar, N(1), N(2) }) } });
    k.editor.setSelStart(1);
    // Ctrl+D leaves the text unchanged and calls the host callback once.
    k.press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Hex(k.line()), Hex(Codes({ kBar, N(1), N(2) })));
    EXPECT_EQ(k.cqsf, 1);
    k.editor.setSelStart(3);
    k.press(Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    // Flushing after each digit makes each digit its own undo step, so Ctrl+Z removes only the 4
    // and Ctrl+Y brings it back.
    k.undo->FlushSnapshot();
    k.press(Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    k.undo->FlushSnapshot();
    k.press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Hex(k.line()), Hex(Codes({ kBar, N(1), N(2), N(3) })));
    k.press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Hex(k.line()), Hex(Codes({ kBar, N(1), N(2), N(3), N(4) })));
}

TEST(EditorKeyboard, CaretStateAndPanels)
{
    platform::RichTextBox box;
    FillScore(box, { { kSong, QStringLiteral("abcd") }, { kSong, QStringLiteral("xyz") } });
    struct Case {
        int position;
        int line;
        int column;
        bool nearEnd;
    };
    const Case cases[] = { { 0, 1, 1, false }, { 3, 1, 4, false }, { 4, 1, 5, true }, { 6, 2, 1, false },
        { 7, 2, 2, true }, { 9, 2, 4, true } };
    for (const Case& c : cases) {
        box.setSelStart(c.position);
        const CaretState s = ReadCaretState(box);
        EXPECT_EQ(s.CaretLine, c.line) << c.position;
        EXPECT_EQ(s.CaretColumn, c.column) << c.position;
        EXPECT_EQ(s.CaretNearLineEnd, c.nearEnd) << c.position;
    }
    // The panel formats take a caret state of line, column and near-end.
    EXPECT_EQ(CaretPanelText({ 3, 7, false }), QStringLiteral("行：3  列：7"));
    // The bar index is 0-based and is shown 1-based against the total.
    EXPECT_EQ(BarPanelText(0, 12), QStringLiteral("小节：1/12"));
    EXPECT_EQ(FontSizePanelText(10.5), QStringLiteral("字号:10.5"));
}

// A bar line typed inside a bar splits that bar: the undo engine reports one bar added where the caret
// stood, so the drum records follow the bars.
TEST(EditorKeyboard, ATypedBarLineAddsABarWhereItSplits)
{
    // Positions are 0 bar, 1-2 notes, 3 bar, 4 note, 5 bar, 6 the note of the third bar, 7 bar.
    Keys k({ { kNote, Codes({ kBar, Note(1), Note(2), kBar, Note(3), kBar, Note(4), kBar }) },
        { kSong, QStringLiteral("歌") } });
    // Resets the engine so that building the score reports no bar changes to the handler connected
    // below.
    k.undo->Reset();
    std::vector<std::array<int, 4>> changes;
    QObject::connect(
        k.undo.get(), &UndoEngine::XJChanged, [&](int delAt, int delN, int addAt, int addN, int, int) {
            changes.push_back({ delAt, delN, addAt, addN });
        });
    k.editor.setSelStart(6);
    k.undo->FlushSnapshot();
    // OnXj is read only after the snapshot is flushed with the caret at 6. The expected change is
    // placed at this bar: nothing is removed there and one bar is added.
    const int barBefore = k.undo->OnXj();
    k.press(Qt::Key_Equal, Qt::NoModifier, QStringLiteral("="));
    // The change list is checked only after this flush, when the typed bar line has been taken
    // into the undo history.
    k.undo->FlushSnapshot();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (std::array<int, 4> { barBefore, 0, barBefore, 1 }));
}
