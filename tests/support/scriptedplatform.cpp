// SPDX-License-Identifier: MIT
#include "support/scriptedplatform.h"

#include <QDialog>

namespace tarvu::test {

// Questions are recorded first, then answered from the front of a queue, or with a fixed default
// once it is empty. Dialogs are shown without an event loop and handed to a callback, so no user
// is needed.
ScriptedPlatform::ScriptedPlatform() = default;
ScriptedPlatform::~ScriptedPlatform() = default;

void ScriptedPlatform::message(QWidget*, const QString& text, const QString& title) {
    messages.push_back({text, title, false});
}

bool ScriptedPlatform::askYesNo(QWidget*, const QString& text, const QString& title) {
    // Shares one list with message(), which keeps the order across both kinds.
    messages.push_back({text, title, true});
    if (yesNoAnswers.empty())
        return true;
    const bool a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

QString ScriptedPlatform::inputBox(QWidget*, const QString& prompt, const QString&,
                                   const QString&) {
    inputPrompts.push_back(prompt);
    if (inputAnswers.empty())
        return QString();
    QString a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

std::optional<QString> ScriptedPlatform::openFileName(QWidget*, const QString& title,
                                                      const QString& filter) {
    fileDialogTitles.push_back(title);
    fileDialogFilters.push_back(filter);
    if (fileAnswers.empty())
        return std::nullopt;
    // Copied before the pop destroys the element. A queued nullopt cancels just this dialog.
    const std::optional<QString> a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

int ScriptedPlatform::runModal(QDialog* dialog) {
    modalTitles.push_back(dialog->windowTitle());
    dialog->setModal(true);
    dialog->show();
    if (onModal)
        onModal(dialog);
    // A dialog already closed by accept() keeps its result of 1; rejecting it here as well would
    // overwrite that with 0.
    if (dialog->isVisible())
        dialog->reject();
    return dialog->result();
}

QStringList ScriptedPlatform::messageTexts() const {
    QStringList l;
    for (const auto& m : messages)
        l << m.text;
    return l;
}

} // namespace tarvu::test
