// SPDX-License-Identifier: MIT
#include "ui/desktopplatform.h"

#include "ui/helpwindow.h"
#include "ui/warningsound.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace tarvu {

// The name for an owner the system does not know. It becomes the player's name in the settings
// and the record files, which read the same in every language, so it is not translated.
QString ownerNameFromAccount(const char* gecos, const char* login) {
    // The comment field is "full name,room,work phone,home phone,other". Accounts made by
    // useradd leave it empty; the login name then says who plays better than no name.
    QString full = gecos ? QString::fromLocal8Bit(gecos).section(u',', 0, 0) : QString();
    if (!full.trimmed().isEmpty())
        return full;
    QString name = login ? QString::fromLocal8Bit(login) : QString();
    if (!name.trimmed().isEmpty())
        return name;
    return QStringLiteral("不明");
}

QString accountOwnerName() {
    const QString unknown = QStringLiteral("不明");
#ifdef Q_OS_WIN
    // The registered owner, read the way the ANSI registry calls report it: first the size it
    // needs (terminating NUL counted), then the value into a blank-filled buffer one byte longer,
    // of which the last two characters (the NUL and the spare blank) are dropped.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return unknown;
    QString result = unknown;
    DWORD size = 0;
    const LONG asked = RegQueryValueExA(key, "RegisteredOwner", nullptr, nullptr, nullptr, &size);
    if ((asked == ERROR_SUCCESS || asked == ERROR_MORE_DATA) && size >= 2) {
        QByteArray buf(qsizetype(size) + 1, ' ');
        DWORD read = size;
        if (RegQueryValueExA(key, "RegisteredOwner", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(buf.data()), &read) == ERROR_SUCCESS) {
            const QString s = QString::fromLocal8Bit(buf.constData(), buf.size());
            result = s.left(s.size() - 2);
        }
    }
    RegCloseKey(key);
    return result;
#else
    const passwd* pw = getpwuid(getuid());
    return ownerNameFromAccount(pw ? pw->pw_gecos : nullptr, pw ? pw->pw_name : nullptr);
#endif
}

void makeRoomForTitle(QMessageBox& box) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.sizeHint().width() >= wanted)
        return;
    // An empty row as wide as the title: it adds no height, only the width the title needs.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

namespace {

// Some desktop styles put pictures on the buttons; the game's boxes show words only.
void plainButtons(QMessageBox& box) {
    for (QAbstractButton* b : box.buttons())
        b->setIcon(QIcon());
}

class DesktopPlatform final : public Platform {
public:
    void message(QWidget* parent, const QString& text, const QString& title) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        plainButtons(box);
        makeRoomForTitle(box);
        box.exec();
    }

    bool askYesNo(QWidget* parent, const QString& text, const QString& title) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        box.setDefaultButton(QMessageBox::Yes);
        plainButtons(box);
        makeRoomForTitle(box);
        return box.exec() == QMessageBox::Yes;
    }

    QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        QInputDialog box(parent);
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setTextValue(defaultText);
        box.setInputMode(QInputDialog::TextInput);
        box.show(); // builds the buttons, so their pictures can go
        for (QAbstractButton* b : box.findChildren<QAbstractButton*>())
            b->setIcon(QIcon());
        return box.exec() == QDialog::Accepted ? box.textValue() : QString();
    }

    std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                        const QString& filter) override {
        const QString f = QFileDialog::getOpenFileName(parent, title, QString(), filter);
        if (f.isEmpty())
            return std::nullopt;
        return f;
    }

    int runModal(QDialog* dialog) override { return dialog->exec(); }

    void playSound(const QString& path) override { m_sound.play(path); }
    void stopSounds() override { m_sound.stop(); }

    void openHelp(QWidget* parent, const QString& dataFolder) override {
        QString problem;
        if (!showHelpWindow(parent, dataFolder, &problem))
            message(parent, problem, titleOf(Message::Kind::Error));
    }

    QString ownerName() override { return accountOwnerName(); }
    QDateTime now() override { return QDateTime::currentDateTime(); }

    void endProgram() override {
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    }

private:
    WarningSound m_sound;
};

} // namespace

std::unique_ptr<Platform> makeDesktopPlatform() {
    return std::make_unique<DesktopPlatform>();
}

} // namespace tarvu
