/*
 * Drives the editor from the command line, with no window shown: it parses steps of selections,
 * key presses, commands and dialog answers, checks them, then runs them in order on a MainForm
 * that carries the parts whose handlers the steps reach. A command runs either through a table of
 * handlers named after menu items and events, or through the form's named commands. When a command
 * opens the font-size, key-picker or grace-note dialog, the runners set up in edit() play the
 * answers of the --answer step that follows that command. After the last step, the text is written
 * as RTF, and its runs, the selection and three status panels are printed. The first step must be
 * a selection.
 */
#include "tests/tools/command_registry.h"
#include "tests/tools/key_presses.h"
#include "tests/tools/rtf_runs_printout.h"
#include "tests/tools/score_loading.h"

#include "app/dialogs/font_set_dialog.h"
#include "app/dialogs/glyph_palette.h"
#include "app/dialogs/grace_notes_dialog.h"
#include "app/dialogs/key_picker_dialog.h"
#include "app/editor/parts/main_form_clipboard.h"
#include "app/editor/parts/main_form_editing.h"
#include "app/editor/parts/main_form_fonts.h"
#include "app/editor/parts/main_form_notation_marks.h"
#include "app/editor/parts/main_form_ornaments.h"
#include "app/editor/window/main_form.h"
#include "app/editor/window/main_toolbar.h"
#include "app/editor/window/status_panels.h"
#include "app/frame/process_state.h"
#include "app/frame/score_file_commands.h"
#include "platform/desktop/notation_fonts.h"
#include "platform/richtext/rich_text_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace tunvale;

// One step of the command line, run in order.
struct Step {
    // `kind` says how `values` is read: Sel holds a start and a length, Keys one key string, Cmd a
    // name and an argument, and Answer one string of answers separated by ';'.
    enum class Kind { Keys, Sel, Cmd, Answer } kind;
    QStringList values;
};

// The answers that script the dialog a command opens. Every dialog: "ok", "cancel", "close" (its
// close box). The font-size dialog: "set ROW TEXT". The key picker: "press ROW COL", "double ROW COL",
// "option N". The grace-note dialog: "type T", "press ROW COL", "confirm", "digit D", "slur 0|1",
// "after 0|1". Rows and columns are 0-based palette cells; one outside the palette presses beside it.
bool validAnswer(const QString& answer)
{
    // words[0] always exists, because splitting on a space never gives an empty list; an empty
    // answer gives one empty word, which fails the single-word test.
    const QStringList words = answer.split(u' ');
    const QString& word = words[0];
    if (words.size() == 1)
        return QStringList({ QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("close"),
                               QStringLiteral("confirm") })
            .contains(word);
    // Passes when words[index] is accepted by scoretool::intArgument with 0 and is at most `last`;
    // with `last` 2, "option 2" passes and "option 3" fails.
    const auto number = [&words](int index, int last) {
        const std::optional<int> value = scoretool::intArgument(words[index], 0);
        return value && *value <= last;
    };
    // Only the row is checked, so "set 1 Song Ti" passes; every word after the row is the text.
    if (word == QStringLiteral("set"))
        return number(1, 2);
    // Both cell coordinates must be given and must be at most 99: "press 3 17" passes, "press 3"
    // fails.
    if (word == QStringLiteral("press") || word == QStringLiteral("double"))
        return words.size() == 3 && number(1, 99) && number(2, 99);
    // Every answer left takes exactly one number.
    if (words.size() != 2)
        return false;
    if (word == QStringLiteral("option"))
        return number(1, 2);
    if (word == QStringLiteral("digit"))
        return number(1, 9);
    // These take only 0 or 1: a type index, or the state of a check box.
    if (word == QStringLiteral("type") || word == QStringLiteral("slur") || word == QStringLiteral("after"))
        return number(1, 1);
    return false;
}

// Shows a dialog and plays the answers on it: "close" is its close box, the others go to `answer`,
// which returns false for one that is not this dialog's. Without an answer that closes it, its close
// box does.
void playAnswers(
    QDialog& dialog, const QStringList& answers, const std::function<bool(const QStringList&)>& answer)
{
    // Set when the dialog emits finished; answers after that are dropped rather than played on a
    // closed dialog.
    bool closed = false;
    QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
    // show() rather than exec(), so this loop keeps control and plays each answer directly on the
    // open dialog.
    dialog.show();
    for (const QString& text : answers) {
        if (closed)
            break;
        const QStringList words = text.split(u' ');
        if (words[0] == QStringLiteral("close"))
            dialog.close();
        else if (!answer(words))
            scoretool::err(QStringLiteral("answer %1 is not for %2").arg(text, dialog.objectName()));
    }
    // The dialog is never left open when the runner returns; with no answers at all, this is the
    // only close.
    if (!closed)
        dialog.close();
}

// A mouse press on a palette cell, with a double-click after it when `twice`.
void pressCell(dialogs::GlyphPalette& palette, const QStringList& words, bool twice)
{
    // Both events carry the local and the global position of the cell's centre.
    const QPointF at = palette.cellRect({ words[1].toInt(), words[2].toInt() }).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, palette.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(&palette, &press);
    // "press" sends only the press; "double" adds a double-click event at the same spot.
    if (!twice)
        return;
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, palette.mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&palette, &doubleClick);
}

// Plays the font-size dialog's answers: "ok" and "cancel" click its two buttons, and "set ROW
// TEXT" types text into a row.
void answerFontSet(dialogs::FontSetDialog& dialog, const QStringList& answers)
{
    playAnswers(dialog, answers, [&dialog](const QStringList& words) {
        // "set 2 Song Ti" gives typeInto(2, "Song Ti"): the words after the row are joined back
        // with single spaces.
        if (words[0] == QStringLiteral("ok"))
            dialog.Command1->click();
        else if (words[0] == QStringLiteral("cancel"))
            dialog.Command2->click();
        else if (words[0] == QStringLiteral("set"))
            dialog.typeInto(words[1].toInt(), words.mid(2).join(u' '));
        else
            return false;
        // true tells playAnswers that the answer belongs to this dialog; false makes it report the
        // answer.
        return true;
    });
}

// Plays the key picker's answers: cells are pressed on the palette Text1, and "option N" clicks
// entry N of Upanddown.
void answerKeyPicker(dialogs::KeyPickerDialog& dialog, const QStringList& answers)
{
    playAnswers(dialog, answers, [&dialog](const QStringList& words) {
        const QString& word = words[0];
        if (word == QStringLiteral("ok"))
            dialog.Command1->click();
        else if (word == QStringLiteral("cancel"))
            dialog.Command2->click();
        else if (word == QStringLiteral("press") || word == QStringLiteral("double"))
            pressCell(*dialog.Text1, words, word == QStringLiteral("double"));
        else if (word == QStringLiteral("option"))
            dialog.Upanddown[std::size_t(words[1].toInt())]->click(); // a disabled option ignores it
        else
            return false;
        return true;
    });
}

// Plays the grace-note dialog's answers on its buttons, the radio list Option1, the palette Text2,
// the field Text1 and the two check boxes.
void answerGraceNotes(dialogs::GraceNotesDialog& dialog, const QStringList& answers)
{
    playAnswers(dialog, answers, [&dialog](const QStringList& words) {
        const QString& word = words[0];
        if (word == QStringLiteral("ok")) {
            dialog.Command1->click();
        } else if (word == QStringLiteral("cancel")) {
            dialog.Command2->click();
        } else if (word == QStringLiteral("type")) {
            // "type T" clicks Option1[T]; validAnswer lets T be only 0 or 1.
            dialog.Option1[std::size_t(words[1].toInt())]->click();
        } else if (word == QStringLiteral("press")) {
            pressCell(*dialog.Text2, words, false);
        } else if (word == QStringLiteral("confirm")) {
            // "confirm" clicks the dialog's third button.
            dialog.Command3->click();
        } else if (word == QStringLiteral("digit")) {
            // "digit 3" sends a key press with Qt::Key_3 and the text "3" to Text1, as typing the
            // digit there would.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + words[1].toInt(), Qt::NoModifier, words[1]);
            QCoreApplication::sendEvent(dialog.Text1, &key);
        } else if (word == QStringLiteral("slur") || word == QStringLiteral("after")) {
            (word == QStringLiteral("slur") ? dialog.Check1 : dialog.Check2)->setChecked(words[1] == u'1');
        } else {
            return false;
        }
        return true;
    });
}

// The editor with the parts whose handlers the steps reach.
struct Editor {
    // `form` must stay the first member: each part reference below is set from form.addPart, and
    // members are built in the order they are declared.
    editor::MainForm form;
    editor::MainFormEditing& editing = form.addPart<editor::MainFormEditing>();
    editor::MainFormClipboard& clipboard = form.addPart<editor::MainFormClipboard>();
    editor::MainFormFonts& fonts = form.addPart<editor::MainFormFonts>();
    editor::MainFormNotationMarks& marks = form.addPart<editor::MainFormNotationMarks>();
    editor::MainFormOrnaments& ornaments = form.addPart<editor::MainFormOrnaments>();

    // The inclusive index of the last selected character: start 10 with length 4 gives 13, and an
    // empty selection gives start - 1.
    int selectionEnd() const { return form.editor().SelStart() + form.editor().SelLength() - 1; }
};

// The handlers that --cmd takes by their item's or event's name, beside the window's named commands.
using Handler = std::function<void(Editor&, double argument)>;
// Built once, on the first call. Each handler gets the --cmd argument as a double and casts it to
// int where it needs an index or a button.
const std::map<QString, Handler>& handlers()
{
    static const std::map<QString, Handler> table {
        { QStringLiteral("mnuCut_Click"), [](Editor& e, double) { e.clipboard.cut(); } },
        { QStringLiteral("mnuCopy_Click"), [](Editor& e, double) { e.clipboard.copy(); } },
        { QStringLiteral("mnuPaste_Click"), [](Editor& e, double) { e.clipboard.paste(); } },
        { QStringLiteral("mnuSelAll_Click"), [](Editor& e, double) { e.clipboard.selectAll(); } },
        { QStringLiteral("mnuReset_Click"), [](Editor& e, double) { e.clipboard.resetUndo(); } },
        // Chosen from the Edit menu, whose opening sets the item's check from the caret's line.
        { QStringLiteral("MunJPline_Click"),
            [](Editor& e, double) {
                // enableEditMenu runs first, in place of the menu's opening, so switchTypingLine
                // starts from the check that opening would set.
                e.editing.enableEditMenu();
                e.clipboard.switchTypingLine();
            } },
        { QStringLiteral("RichTextBox1_MouseUp"),
            [](Editor& e, double button) { e.clipboard.mouseReleased(int(button)); } },
        { QStringLiteral("Timer8_Timer"), [](Editor& e, double) { e.clipboard.cleanHighlightMarks(); } },
        { QStringLiteral("FormatTool_Click"),
            [](Editor& e, double index) { e.fonts.useBrushMenu(int(index)); } },
        { QStringLiteral("SFZH_Click"), [](Editor& e, double) { e.fonts.scaleSelection(); } },
        { QStringLiteral("CQSF_Click"), [](Editor& e, double) { e.fonts.repeatScaling(); } },
        { QStringLiteral("setRichtextboxFontSizebyn"),
            [](Editor& e, double ratio) {
                // Scales from the selection's start to its last character, both inclusive, by
                // `ratio`.
                e.fonts.scaleRangeByRatio(ratio, e.form.editor().SelStart(), e.selectionEnd());
            } },
        { QStringLiteral("setRichtextboxFontSizebys"),
            [](Editor& e, double step) {
                // Same range as the ratio handler, changed by `step` instead.
                e.fonts.scaleRangeByStep(step, e.form.editor().SelStart(), e.selectionEnd());
            } },
        { QStringLiteral("SetScoreFontScale"),
            [](Editor& e, double points) { e.fonts.raiseSelection(points); } },
        { QStringLiteral("Toolbar1_ButtonClick"),
            [](Editor& e, double index) {
                // When button() gives null for the index, nothing is triggered and the step does
                // nothing.
                if (QAction* button = e.form.toolbar().button(int(index)))
                    button->trigger();
            } },
    };
    return table;
}

// Reads the steps after IN and before OUT; false (with a message) when they do not parse.
bool readSteps(const QStringList& args, std::vector<Step>& steps)
{
    // Starts at 1 because args[0] is IN, and stops before the last argument, which is OUT.
    for (qsizetype i = 1; i + 1 < args.size();) {
        const QString& option = args[i];
        auto take = [&](Step::Kind kind, qsizetype count) {
            // An option's values must all lie before OUT. With "IN --sel 0 5 OUT" (size 5) and i =
            // 1: 1 + 2 < 4, so the step takes 0 and 5, and i moves to 4, which ends the loop.
            if (i + count >= args.size() - 1)
                return false;
            steps.push_back({ kind, args.mid(i + 1, count) });
            i += count + 1;
            return true;
        };
        bool ok = false;
        if (option == QStringLiteral("--keys"))
            ok = take(Step::Kind::Keys, 1);
        else if (option == QStringLiteral("--sel"))
            ok = take(Step::Kind::Sel, 2);
        else if (option == QStringLiteral("--cmd"))
            ok = take(Step::Kind::Cmd, 2);
        else if (option == QStringLiteral("--answer"))
            ok = take(Step::Kind::Answer, 1);
        // An unknown option, or one with too few values, fails with no message of its own; edit
        // then prints the usage.
        if (!ok)
            return false;
    }
    for (const Step& step : steps) {
        // Selection numbers are checked here, before any step runs; key strings and command
        // arguments are checked only when their step runs.
        if (step.kind == Step::Kind::Sel
            && (!scoretool::intArgument(step.values[0], 0) || !scoretool::intArgument(step.values[1], 0)))
            return false;
        if (step.kind != Step::Kind::Answer)
            continue;
        // Each answer in a string such as "ok;set 1 Song" is checked on its own.
        for (const QString& answer : step.values[0].split(u';')) {
            if (!validAnswer(answer)) {
                scoretool::err(QStringLiteral("unknown answer %1").arg(answer));
                return false;
            }
        }
    }
    // A run must begin with a selection, which also rules out an empty list of steps.
    return !steps.empty() && steps.front().kind == Step::Kind::Sel;
}

bool runCommand(Editor& e, const QString& name, const QString& argumentText)
{
    // The table is searched before the window's commands, so a name that is in the table never
    // reaches commands().run.
    if (const auto handler = handlers().find(name); handler != handlers().end()) {
        bool isNumber = false;
        const double argument = argumentText.toDouble(&isNumber);
        // The argument may be fractional, but its size must fit an int, since the handlers cast it
        // to int; "nan" and "3e10" are refused.
        if (!isNumber || std::isnan(argument) || std::abs(argument) > std::numeric_limits<int>::max()) {
            scoretool::err(QStringLiteral("%1 is no number for %2").arg(argumentText, name));
            return false;
        }
        handler->second(e, argument);
        return true;
    }
    // The window's commands take a whole number, as scoretool::intArgument reads it.
    const std::optional<int> argument = scoretool::intArgument(argumentText);
    if (!argument) {
        scoretool::err(QStringLiteral("%1 is no number for %2").arg(argumentText, name));
        return false;
    }
    // Toolbar and menu commands run with the notation command flag set, as the toolbar runs them.
    e.form.state().NotationCmdBusy = true;
    const bool known = e.form.commands().run(name, *argument);
    // The flag is cleared again whatever run returns.
    e.form.state().NotationCmdBusy = false;
    if (!known)
        scoretool::err(QStringLiteral("unknown command %1").arg(name));
    return known;
}

int edit(const QStringList& args)
{
    std::vector<Step> steps;
    // Five arguments is the shortest valid call: IN --sel START LEN OUT.
    if (args.size() < 5 || !readSteps(args, steps)) {
        scoretool::err(
            QStringLiteral("usage: scoretool edit IN --sel START LEN [--keys \"KEYS\" | --sel START LEN"
                           " | --cmd NAME ARG | --answer \"A;B;...\"]... OUT.rtf"));
        return 2;
    }
    // OUT is registered before anything else runs.
    scoretool::SetDataOutput(args.back());
    platform::loadNotationFonts();
    Editor e;
    // The views wrap at the page's width, as the program lays them out before a score opens: a paste or
    // a size is measured as the window would show the text.
    e.form.applyLayout();
    // No pointer moves and no menu waits for a click in a run of the tool.
    e.fonts.setPointerMover([](const QPoint&) {});
    // The menu shower gets an empty function too, so no context menu is ever shown.
    e.clipboard.setMenuShower([](QMenu&, const QPoint&) {});
    // The three runners below share this list by reference. Each Cmd step fills it before its
    // command runs, so a dialog that the command opens reads that command's answers.
    QStringList answers;
    e.fonts.setFontSetRunner([&answers](dialogs::FontSetDialog& dialog) { answerFontSet(dialog, answers); });
    e.marks.setKeyPickerRunner(
        [&answers](dialogs::KeyPickerDialog& dialog) { answerKeyPicker(dialog, answers); });
    e.ornaments.setGraceDialogRunner(
        [&answers](dialogs::GraceNotesDialog& dialog) { answerGraceNotes(dialog, answers); });
    notation::DrumStore drums;
    QString error;
    // The header goes into the process-wide state, which the page setup below reads.
    if (!scoretool::LoadScore(args[0], e.form.editor(), frame::Process().ScoreHeader, drums, error)) {
        scoretool::err(error);
        return 1;
    }
    // A change is measured on the score's page, as in the window once it has laid the score's margins on;
    // the text keeps its own indents, as the tool has always written them.
    const notation::ScoreHeader& header = frame::Process().ScoreHeader;
    // Set only after loading, because the margins come from the loaded header.
    e.form.editor().setPage(frame::ScorePage(header.LeftSpace, header.RightSpace));
    // The undo record is reset once the score is loaded, before the first step runs.
    e.editing.undo().Reset();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        switch (step.kind) {
        case Step::Kind::Sel:
            e.form.editor().select(step.values[0].toInt(), step.values[1].toInt());
            break;
        case Step::Kind::Keys:
            // A key string that PressKeys refuses stops the run with code 2, and nothing is
            // written.
            if (!scoretool::PressKeys(e.form, step.values[0]))
                return 2;
            break;
        case Step::Kind::Cmd: {
            // Only the step right after a command counts as its answers. A command with none gets
            // an empty list, so playAnswers closes any dialog it opens by the close box.
            const bool answered = i + 1 < steps.size() && steps[i + 1].kind == Step::Kind::Answer;
            answers = answered ? steps[i + 1].values[0].split(u';') : QStringList();
            if (!runCommand(e, step.values[0], step.values[1]))
                return 2;
            break;
        }
        case Step::Kind::Answer:
            // Its answers were already taken by the command before it; on its own this step does
            // nothing.
            break;
        }
        // Lets events and timers queued by the step run before the next step starts.
        QCoreApplication::processEvents();
    }
    // Done once, after the last step and before the text is read.
    e.editing.undo().FlushSnapshot();
    const QString rtf = e.form.editor().TextRTF();
    // The RTF text is written as Latin-1 bytes.
    if (!scoretool::WriteOutputFile(args.back(), rtf.toLatin1()))
        return 1;
    // The output comes in this order: the runs, then "SEL start length", then one "PANEL n text"
    // line for each listed panel that has text.
    scoretool::PrintRuns(scoretool::WrittenContent(e.form.editor()));
    scoretool::out(
        QStringLiteral("SEL %1 %2").arg(e.form.editor().SelStart()).arg(e.form.editor().SelLength()));
    for (const editor::StatusPanel panel :
        { editor::StatusPanel::Brush, editor::StatusPanel::FontSize, editor::StatusPanel::Hint }) {
        const QString text = e.form.statusPanels().panelText(panel);
        // A panel with empty text prints no line.
        if (!text.isEmpty())
            scoretool::out(QStringLiteral("PANEL %1 %2").arg(int(panel)).arg(text));
    }
    return 0;
}

} // namespace

// Registers the command as "edit", with its usage text and its entry point.
SCORETOOL_COMMAND("edit",
    "IN --sel START LEN [--keys \"KEYS\" | --sel START LEN | --cmd NAME ARG | --answer \"A;B\"]... OUT.rtf   "
    "type keys, select and run commands in the editor in order, write the result and print its runs, the "
    "selection and status panels 7, 8 and 10",
    edit);
