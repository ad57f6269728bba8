// SPDX-License-Identifier: MIT
// How long the help window takes over documents at its limits: the check alone, and the check with
// the document read and laid out in full, for the shipped documents, for one document at each
// limit, one at every limit at once, and documents past them (which the check refuses). Prints one
// line a document, the median of a few runs, and the peak resident memory at the end.
// Usage: bench-help [--runs N] [--data FOLDER]   (run with QT_QPA_PLATFORM=offscreen or a display)
#include "ui/helpwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tarvu;

namespace {

struct Document {
    const char* name;
    QString html;
};

QString page(const QString& body) {
    return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
}

// Paragraphs of 80 characters up to `characters` in all.
QString paragraphs(qsizetype characters) {
    const QString one = QStringLiteral("<p>") + QString(73, u'x') + QStringLiteral("</p>");
    return one.repeated(characters / one.size());
}

QString nested(const QString& open, const QString& close, int depth) {
    return open.repeated(depth) + QStringLiteral("x") + close.repeated(depth);
}

// Everything at its limit in one document: nesting, tables within tables, cells, elements, length.
QString everything() {
    QString body = nested(QStringLiteral("<div>"), QStringLiteral("</div>"), kMaxHtmlNesting - 20);
    body += nested(QStringLiteral("<table><tr><td>"), QStringLiteral("</td></tr></table>"),
                   kMaxTableNesting);
    const qsizetype cellsLeft = kMaxHelpCells - kMaxTableNesting;
    body += QStringLiteral("<table><tr>") + QStringLiteral("<td>x").repeated(cellsLeft) +
            QStringLiteral("</table>");
    const qsizetype elementsLeft = kMaxHelpElements - htmlNesting(page(body)).elements;
    body += QStringLiteral("<b>y</b>").repeated(elementsLeft - 2);
    body += paragraphs(kMaxHelpCharacters - page(body).size() - 80)
                .replace(QStringLiteral("<p>"), QString())
                .replace(QStringLiteral("</p>"), QStringLiteral("\n"));
    return page(body);
}

std::vector<Document> documents(const QString& dataFolder) {
    std::vector<Document> docs;
    for (const char* shipped : {"tarvu.hlp", "tarvu_en.hlp"}) {
        QFile f(dataFolder + QString::fromLatin1(shipped));
        if (f.open(QIODevice::ReadOnly))
            docs.push_back({shipped, QString::fromUtf8(f.readAll())});
    }
    docs.push_back({"paragraphs at the length limit", page(paragraphs(kMaxHelpCharacters - 80))});
    docs.push_back({"one paragraph at the length limit",
                    page(QStringLiteral("<p>") +
                         QStringLiteral("word ").repeated(kMaxHelpCharacters / 5 - 10))});
    docs.push_back({"elements at their limit",
                    page(QStringLiteral("<b>x</b>").repeated(kMaxHelpElements - 2))});
    docs.push_back({"one table, cells at their limit",
                    page(QStringLiteral("<table><tr>") +
                         QStringLiteral("<td>x<td>y</tr><tr>").repeated(kMaxHelpCells / 2 - 1) +
                         QStringLiteral("<td>x<td>y</table>"))});
    docs.push_back(
        {"elements nested at the limit",
         page(nested(QStringLiteral("<div>"), QStringLiteral("</div>"), kMaxHtmlNesting - 2))});
    docs.push_back({"tables nested at the limit",
                    page(nested(QStringLiteral("<table><tr><td>"),
                                QStringLiteral("</td></tr></table>"), kMaxTableNesting))});
    docs.push_back({"every limit at once", everything()});
    // Past the limits: refused by the check, which must still be quick.
    docs.push_back(
        {"60,000 <b> then 60,000 </i> (refused)",
         page(QStringLiteral("<b>").repeated(60000) + QStringLiteral("</i>").repeated(60000))});
    docs.push_back({"4 MiB of paragraphs (refused)", page(paragraphs((4 << 20) - 100))});
    docs.push_back(
        {"466,000 table rows (refused)",
         page(QStringLiteral("<table>") + QStringLiteral("<tr><td>1</tr>").repeated(466000) +
              QStringLiteral("</table>"))});
    return docs;
}

long residentMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int runs = 5;
    QString data = QStringLiteral(TARVU_SOURCE_DATA_DIR);
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == u"--runs")
            runs = std::max(1, args.at(i + 1).toInt());
        else if (args.at(i) == u"--data")
            data = args.at(i + 1) + u'/';
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("%-40s %9s %9s %9s  %s\n", "document", "KiB", "check ms", "load ms", "result");
    for (const Document& doc : documents(data)) {
        const QString path = dir.filePath(QStringLiteral("tarvu.hlp"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        const QByteArray bytes = doc.html.toUtf8();
        f.write(bytes);
        f.close();
        std::vector<double> check;
        std::vector<double> load;
        QString problem;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            problem = helpDocumentProblem(path);
            check.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!problem.isEmpty())
                continue;
            // What the window does: the check, then the document read and laid out in full.
            t.start();
            (void)helpDocumentProblem(path);
            HelpBrowser browser;
            browser.resize(680, 560);
            browser.setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
            (void)browser.document()->documentLayout()->documentSize();
            browser.show();
            QCoreApplication::processEvents();
            load.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        const QString result = problem.isEmpty() ? QStringLiteral("shown") : problem;
        std::printf("%-40s %9.0f %9.1f %9s  %s\n", doc.name, double(bytes.size()) / 1024.0,
                    median(check),
                    load.empty() ? "-" : qPrintable(QString::number(median(load), 'f', 1)),
                    qPrintable(result.section(u'（', 0, 0)));
        std::fflush(stdout);
    }
    // The check's one pass over texts past the length limit that the window never gets to scan:
    // tags that close nothing, and '<' without '>', the worst cases for a check that searched
    // back or ahead at every tag.
    const std::vector<Document> scans = {
        {"4 MiB of <b> then </i>",
         QStringLiteral("<b>").repeated(700000) + QStringLiteral("</i>").repeated(524000)},
        {"4 MiB of '<' without '>'", QString(4 << 20, u'<') + QStringLiteral("b")},
        {"4 MiB of <p><b> without '>'", QStringLiteral("<p<b").repeated(1 << 20)}};
    std::printf("\n%-40s %9s %9s\n", "the nesting pass alone", "KiB", "ms");
    for (const Document& doc : scans) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            (void)htmlNesting(doc.html);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("%-40s %9.0f %9.1f\n", doc.name, double(doc.html.size()) / 1024.0,
                    median(times));
    }
    std::printf("peak resident: %ld MB\n", residentMb());
    return 0;
}
