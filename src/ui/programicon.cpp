// SPDX-License-Identifier: MIT
#include "ui/programicon.h"

#include "ui/builtinpicture.h"

#include <QIconEngine>
#include <QPainter>

namespace tarvu {

namespace {

QString iconResource(int size) {
    return size == 32 ? QStringLiteral(":/icon/tarvu.png")
                      : QStringLiteral(":/icon/tarvu-%1.png").arg(size);
}

// Hands out the icon's pictures straight from the resources, decoded on request.
class ProgramIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int drawn = drawnSizeFor(size);
        QImage image = builtInImage(iconResource(drawn));
        if (drawn > size.width() || drawn > size.height())
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The picture keeps the form it was decoded in: the window system converts it to its
        // own form in one step, where a pixmap of the screen's form would be converted twice.
        QPixmap picture = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        if (mode == QIcon::Normal)
            return picture;
        // The greyed and highlighted forms are the style's, as for any icon of pictures.
        return QIcon(picture).pixmap(picture.size(), mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int drawn = drawnSizeFor(size);
        return QSize(drawn, drawn).boundedTo(size);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        // The 32-pixel picture first: the window system gets the sizes in this order.
        QList<QSize> sizes{QSize(32, 32)};
        for (const int size : programIconSizes())
            if (size != 32)
                sizes.append(QSize(size, size));
        return sizes;
    }

    [[nodiscard]] QIconEngine* clone() const override { return new ProgramIconEngine; }

    [[nodiscard]] QString key() const override { return QStringLiteral("tarvu-program-icon"); }

private:
    // The smallest picture at least as large as the request, scaled down where it is larger;
    // past the largest, the largest.
    static int drawnSizeFor(const QSize& size) {
        const int wanted = qMax(size.width(), size.height());
        const QList<int> sizes = programIconSizes();
        for (const int drawn : sizes)
            if (drawn >= wanted)
                return drawn;
        return sizes.constLast();
    }
};

} // namespace

QList<int> programIconSizes() {
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

} // namespace tarvu
