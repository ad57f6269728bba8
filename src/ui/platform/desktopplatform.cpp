// SPDX-License-Identifier: MIT
#include "ui/platform/desktopplatform.h"

#include "ui/helpwindow.h"
#include "ui/platform/warningsound.h"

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

namespace tarvu {

// Compares the box's size hint with the title's width plus kTitleBarRoom, so the text and buttons
// must already be set. A title 90 pixels wide wants 210: a box hinting 150 gets a spacer 210 wide,
// one hinting 210 or more is left alone.
void makeRoomForTitle(QMessageBox& box) {
    // Measured in bold, the wider case, so that a title bar that draws its caption bold still has
    // room.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // The spacer needs a grid to go into; a box laid out any other way keeps its width.
    if (!grid || box.sizeHint().width() >= wanted)
        return;
    // An empty row as wide as the title: it adds no height, only the width the title needs.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

namespace {

// Some desktop styles put pictures on the buttons; the game's boxes show words only.
void plainButtons(QMessageBox& box) {
    // Reaches only the buttons the box already has, so it runs after they are added.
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

    // Enter answers Yes, the default button. Esc or the close box counts as No, so only a
    // deliberate Yes returns true.
    bool askYesNo(QWidget* parent, const QString& text, const QString& title) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        box.setDefaultButton(QMessageBox::Yes);
        plainButtons(box);
        makeRoomForTitle(box);
        return box.exec() == QMessageBox::Yes;
    }

    // Cancel and an accepted empty text both come back as an empty string; a caller cannot tell
    // them apart.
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
        // Qt reports a cancelled dialog as an empty name; nullopt keeps that apart from a chosen
        // file.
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

    // Returns to its caller: exit(0) only tells the running event loops to finish, those of open
    // modal dialogs included, and does nothing before the main loop has started.
    void endProgram() override {
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    }

private:
    // One object for both calls, so stopSounds() acts on what playSound() started.
    WarningSound m_sound;
};

} // namespace

std::unique_ptr<Platform> makeDesktopPlatform() {
    return std::make_unique<DesktopPlatform>();
}

} // namespace tarvu
