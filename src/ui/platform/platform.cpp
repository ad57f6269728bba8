// SPDX-License-Identifier: MIT
#include "ui/platform/platform.h"

#include <QAccessible>
#include <QCoreApplication>

namespace tarvu {

// Being the first virtual function that is neither pure nor inline, this destructor makes the
// vtable come out in this file's object alone under the Itanium C++ ABI.
Platform::~Platform() = default;

bool Platform::assistiveTechnologyActive() {
    return QAccessible::isActive();
}

// A Report, like a value outside the enumeration, leaves the switch and gets the title after it,
// so every path returns one.
QString titleOf(Message::Kind kind) {
    switch (kind) {
    case Message::Kind::Error:
        return QCoreApplication::translate("tarvu::Message", "エラー");
    case Message::Kind::Confirmation:
        return QCoreApplication::translate("tarvu::Message", "確　認");
    case Message::Kind::Notice:
        return QCoreApplication::translate("tarvu::Message", "通　知");
    case Message::Kind::Report:
        break;
    }
    return QCoreApplication::translate("tarvu::Message", "報　告");
}

// Each box is modal, so the next message waits until the player closes this one; an empty list
// shows nothing.
void tell(Platform& platform, QWidget* parent, const std::vector<Message>& messages) {
    for (const Message& m : messages) {
        // A box that only informs is no question, though the Japanese title reads the same.
        const QString title =
            m.kind == Message::Kind::Confirmation
                ? QCoreApplication::translate("tarvu::Message", "確　認", "a box with only OK")
                : titleOf(m.kind);
        platform.message(parent, m.text, title);
    }
}

} // namespace tarvu
