/*
 * Decides, before anything loads, where a score at a given path shows: in the window already
 * showing it, in a newly started process, or in this window. All side effects go through
 * OpenServices, so registry, raise protocol, prompts and saving can be swapped. A registry entry
 * whose window is gone is removed, and the open then carries on as if no window held it.
 */
#include "app/frame/open_decision.h"

#include "app/notation/score_template.h"
#include "platform/desktop/prompts.h"

namespace tunvale::frame {

namespace {

using platform::PromptAnswer;

// Loading replaces this window's score: changes are saved first or given up on purpose.
bool MayReplaceScore(OpenServices& services)
{
    // An unchanged score is replaced without asking.
    if (!services.ScoreModified())
        return true;
    platform::PromptRequest question;
    question.text = kSaveFirstQuestion;
    question.icon = platform::PromptIcon::Question;
    question.buttons = platform::PromptButtons::YesNoCancel;
    question.defaultAnswer = PromptAnswer::Yes;
    // Yes goes on only if the save succeeds, No drops the changes, and Cancel or a closed prompt
    // stops the open.
    switch (platform::Prompts::current().ask(question)) {
    case PromptAnswer::Yes:
        return services.SaveScore();
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

OpenOutcome StartWindow(const QString& path, OpenServices& services)
{
    if (services.StartWindow(path))
        return OpenOutcome::Started;
    platform::Prompts::current().information(kStartFailedMessage);
    return OpenOutcome::Nothing;
}

OpenOutcome LoadHere(const QString& path, bool changesSettled, OpenServices& services)
{
    if (!changesSettled && !MayReplaceScore(services))
        return OpenOutcome::Nothing;
    services.Register(path);
    return OpenOutcome::LoadHere;
}

} // namespace

OpenOutcome DecideOpen(
    const QString& path, const QString& currentFile, bool changesSettled, OpenServices& services)
{
    // While the first score loads, currentFile is empty, so the window is neither named nor
    // untitled and goes straight to LoadHere.
    const bool untitled = notation::IsTemplatePath(currentFile);
    const bool named = !currentFile.isEmpty() && !untitled;

    // A named window never loads a different score over its own; it raises the holder or starts
    // another process. WinPos is written first so that process opens beside this one.
    if (named && path != currentFile) {
        const qint64 id = services.FindFileWindow(path);
        if (id == 0) {
            services.WriteWinPos();
            return StartWindow(path, services);
        }
        services.WriteWinPos();
        switch (services.RestoreWindow(id, path)) {
        case RaiseVerdict::Raised:
            return OpenOutcome::Raised;
        case RaiseVerdict::Busy:
            platform::Prompts::current().information(kBusyWindowMessage);
            return OpenOutcome::Busy;
        // Gone falls through: the stale entry goes and a fresh window is started.
        case RaiseVerdict::Gone:
            break;
        }
        services.RemoveEntry(path, id);
        return StartWindow(path, services);
    }

    if (untitled && path != currentFile) {
        if (const qint64 id = services.FindFileWindow(path)) {
            switch (services.RestoreWindow(id, path)) {
            case RaiseVerdict::Raised:
                // The untitled window closes only when it has no changes to lose.
                return services.ScoreModified() ? OpenOutcome::Raised : OpenOutcome::CloseThisWindow;
            case RaiseVerdict::Busy:
                platform::Prompts::current().information(kBusyWindowMessage);
                return OpenOutcome::Busy;
            case RaiseVerdict::Gone:
                services.RemoveEntry(path, id);
                break;
            }
        }
    }

    // Reopening the current path also reloads here.
    return LoadHere(path, changesSettled, services);
}

bool ShownByAnotherWindow(const QString& path, const OpenScoreRegistry& registry, qint64 ownId)
{
    const qint64 id = registry.FindFileWindow(path);
    // Zero means no entry; the own id means this process already shows the score.
    if (id == 0 || id == ownId)
        return false;
    switch (WindowRaiser::AskToRaise(id, path)) {
    case RaiseVerdict::Raised:
        return true;
    case RaiseVerdict::Busy:
        platform::Prompts::current().information(kBusyWindowMessage);
        return true;
    case RaiseVerdict::Gone:
        break;
    }
    registry.RemoveIfHeldBy(path, id);
    return false;
}

} // namespace tunvale::frame
