// SPDX-License-Identifier: MIT
// The cost of one animation tick, with no move in progress and with a move in progress.
#include "core/session.h"
#include "core/settings.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/platform/platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Fixture {
    // Answers every question at once, so only the tick is measured.
    class NullPlatform : public tarvu::Platform {
    public:
        void message(QWidget*, const QString&, const QString&) override {}
        bool askYesNo(QWidget*, const QString&, const QString&) override { return true; }
        QString inputBox(QWidget*, const QString&, const QString&, const QString&) override {
            return {};
        }
        std::optional<QString> openFileName(QWidget*, const QString&, const QString&) override {
            return std::nullopt;
        }
        int runModal(QDialog*) override { return 0; }
        void playSound(const QString&) override {}
        void stopSounds() override {}
        void openHelp(QWidget*, const QString&) override {}
        QString ownerName() override { return {}; }
        QDateTime now() override { return {}; }
        void endProgram() override {}
    };
    // Keeps no settings, so only the tick is measured.
    class NullStore final : public tarvu::SettingsStore {
    public:
        QString value(const QString&, const QString&, const QString& d) override { return d; }
        bool update(const Change&) override { return true; }
        [[nodiscard]] QString location() const override { return {}; }
        [[nodiscard]] QString openProblem() const override { return {}; }
        [[nodiscard]] QString writeProblem() const override { return {}; }
    };
    QTemporaryDir dir;
    NullPlatform platform;
    NullStore store;
    std::unique_ptr<tarvu::Session> session;
    std::unique_ptr<tarvu::MainWindow> w;
    Fixture() {
        QFile f(dir.filePath(QStringLiteral("tarvu.dat")));
        if (f.open(QIODevice::WriteOnly))
            f.write("12,12,12,12,12,12,12,12,12,12,12,12,0,5,0,5,13\r\n");
        f.close();
        session = std::make_unique<tarvu::Session>(tarvu::GameFolder(dir.path()), store);
        w = std::make_unique<tarvu::MainWindow>(*session, platform);
        w->startUp();
        // The benchmark drives the ticks.
        w->findChild<QTimer*>(QStringLiteral("animationTimer"))->stop();
        w->show();
    }
    ~Fixture() {
        w.reset();
        session.reset();
    }
    void press(Qt::Key key) const {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &e);
    }
};

Fixture* fx = nullptr;

void BM_TickIdle(benchmark::State& state) {
    for (auto _ : state)
        fx->w->onAnimationTick();
}
BENCHMARK(BM_TickIdle);

// A slide back and forth between cells 13 and 12 (or 14): every tick moves a tile and the
// character; one in ten completes the move and one in ten updates the counter label.
void BM_TickSlide(benchmark::State& state) {
    bool right = false;
    for (auto _ : state) {
        if (!fx->session->showingMove()) {
            state.PauseTiming();
            fx->press(right ? Qt::Key_Right : Qt::Key_Left);
            right = !right;
            state.ResumeTiming();
        }
        fx->w->onAnimationTick();
    }
}
BENCHMARK(BM_TickSlide);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tarvu::installFontSubstitutions();
    Fixture f;
    fx = &f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fx = nullptr;
    return 0;
}
