#pragma once

#include <utility>

// What a program keeps whole when the user edits a RichTextBox: characters that belong together go
// together, and the caret never stands between them. Positions are the box's.
namespace tunvale::platform {

class EditRule
{
public:
    virtual ~EditRule() = default;

    // The span that removing, or typing over, [start, end) takes; never less than [start, end).
    virtual std::pair<int, int> removal(int start, int end) = 0;
    // Where a caret the user put at `position` stands; `stepRight` when one step to the right put it
    // there.
    virtual int caret(int position, bool stepRight) = 0;
};

} // namespace tunvale::platform
