#pragma once
// Module1: the comma-field splitter of the MS-DOS record merge. Every comma separates, there is
// no quoting and no trimming.
#include <QString>

#include <cstdint>

namespace tarvu {

class Module1 {
public:
    // A non-empty argument starts a new text; an empty one continues the current text. Returns
    // the next field, or an empty field once the text is used up.
    QString fieldGet(const QString& s);

    QString fieldSrc;
    std::int16_t fieldPos = 1; // next character to read, counted from 1
};

// The program-wide splitter and its state.
Module1& module1();
QString fieldGet(const QString& s);

} // namespace tarvu
