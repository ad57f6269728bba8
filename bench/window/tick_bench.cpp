// The cost of one Timer1 tick, with no move in progress and with a move in progress.
#include "app/fonts.h"
#include "board/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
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
        QString setting(const QString&, const QString&, const QString& d) override { return d; }
        bool setSetting(const QString&, const QString&, const QString&) override { return true; }
        void endProgram() override {}
    };
    QTemporaryDir dir;
    tarvu::Game game;
    NullPlatform platform;
    std::unique_ptr<tarvu::frmMain> w;
    Fixture() {
        QFile f(dir.filePath(QStringLiteral("tarvu.dat")));
        if (f.open(QIODevice::WriteOnly))
            f.write("12,12,12,12,12,12,12,12,12,12,12,12,0,5,0,5,13\r\n");
        game.appPath = dir.path() + u'/';
        w = std::make_unique<tarvu::frmMain>(game, platform);
        w->Form_Load();
        w->Timer1->stop();
        w->show();
    }
};

Fixture* fx = nullptr;

void BM_TickIdle(benchmark::State& state) {
    for (auto _ : state)
        fx->w->Timer1_Timer();
}
BENCHMARK(BM_TickIdle);

// A slide back and forth between cells 13 and 12 (or 14): every tick moves a tile and the
// character; one in ten completes the move and one in ten updates the counter label.
void BM_TickSlide(benchmark::State& state) {
    bool right = false;
    for (auto _ : state) {
        if (fx->w->play().animStep == 0) {
            state.PauseTiming();
            fx->w->Form_KeyDown(right ? tarvu::kVkRight : tarvu::kVkLeft);
            right = !right;
            state.ResumeTiming();
        }
        fx->w->Timer1_Timer();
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
