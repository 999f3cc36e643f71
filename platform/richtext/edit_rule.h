#pragma once

#include <utility>

// What a program keeps whole when the user edits a RichTextBox: characters that belong together go
// together, and the caret never stands between them. Positions are the box's.
namespace tunvale::platform {

class EditRule
{
public:
    // What the user removes: a selection (also one that typing or pasting replaces, or that a key
    // removing a word makes), or the character before or after a caret with nothing selected.
    enum class Removal { Selection, CharBefore, CharAfter };

    virtual ~EditRule() = default;

    // The span that removing [start, end) takes; never less than [start, end).
    virtual std::pair<int, int> removal(int start, int end, Removal what) = 0;
    // Where the caret, or the moving end of a selection, that the user moved from `from` to `to` stands;
    // `from` equals `to` where nothing moved it one way (a click, an undo).
    virtual int caret(int from, int to) = 0;
    // The character whose format text typed or pasted over [start, end) takes.
    virtual int replacementFormatAt(int start, int end) = 0;
};

} // namespace tunvale::platform
