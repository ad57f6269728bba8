#pragma once
// The move log in reduced form: a move undone at once by its opposite leaves no trace.
#include <QString>

namespace tarvu {

bool isOppositePair(QChar a, QChar b);

// Appends the move letter m to the log, or cancels it against the log's last letter.
void tejunHenshuu(QString& tejun, QChar m);

// True when the text holds only the move letters U, D, L and R.
bool isMoveSequence(const QString& s);

} // namespace tarvu
