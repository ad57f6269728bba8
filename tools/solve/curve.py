#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the difficulty curve of a stage file as a small SVG chart, and writes a table.

Reads the output of `tarvu-solve check` (from a file or standard input):
    tarvu-solve check data/tarvu.dat | tools/solve/curve.py docs/curve.svg docs/stages.md
"""
import statistics
import sys


def read_counts(lines):
    counts = {}
    for line in lines:
        parts = line.split()
        if len(parts) >= 2 and parts[0].isdigit() and parts[1].isdigit():
            counts[int(parts[0])] = int(parts[1])
    return [counts[n] for n in sorted(counts)]


def svg(counts):
    width, height = 640, 260
    left, right, top, bottom = 44, 12, 28, 34
    plot_w, plot_h = width - left - right, height - top - bottom
    top_count = max(counts) if counts else 1
    scale = 10 * ((top_count + 9) // 10)

    def x(i):  # stage i (1-based)
        return left + (i - 0.5) * plot_w / len(counts)

    def y(v):
        return top + plot_h - v * plot_h / scale

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{left}" y="16" font-size="13">Optimal move count by stage '
           '(bars) and median of each block of ten (line)</text>']
    for v in range(0, scale + 1, 20):
        out.append(f'<line x1="{left}" y1="{y(v):.1f}" x2="{width - right}" y2="{y(v):.1f}" '
                   'stroke="#ddd"/>')
        out.append(f'<text x="{left - 6}" y="{y(v) + 4:.1f}" text-anchor="end">{v}</text>')
    bar = plot_w / len(counts) * 0.8
    for i, c in enumerate(counts, 1):
        out.append(f'<rect x="{x(i) - bar / 2:.1f}" y="{y(c):.1f}" width="{bar:.1f}" '
                   f'height="{y(0) - y(c):.1f}" fill="#4a7ebb"/>')
    points = []
    for b in range(0, len(counts), 10):
        block = counts[b:b + 10]
        points.append(f'{x(b + (len(block) + 1) / 2):.1f},{y(statistics.median(block)):.1f}')
    out.append(f'<polyline points="{" ".join(points)}" fill="none" stroke="#c0392b" '
               'stroke-width="2"/>')
    for s in range(10, len(counts) + 1, 10):
        out.append(f'<text x="{x(s):.1f}" y="{height - bottom + 14}" text-anchor="middle">{s}'
                   '</text>')
    out.append(f'<text x="{left + plot_w / 2}" y="{height - 6}" text-anchor="middle">stage'
               '</text>')
    out.append('</svg>')
    return '\n'.join(out) + '\n'


def table(counts):
    rows = ['# Stages and their optimal move counts', '',
            'Fewest moves from the start to leaving through the exit, the exit move included, as '
            'proved by `tarvu-solve check`. Each row is a block of ten stages.', '',
            '| stages | ' + ' | '.join(f'+{i}' for i in range(1, 11)) + ' | median |',
            '|---|' + '---:|' * 11]
    for b in range(0, len(counts), 10):
        block = counts[b:b + 10]
        median = statistics.median(block)
        median_text = f'{median:g}'
        rows.append(f'| {b + 1}-{b + len(block)} | ' + ' | '.join(map(str, block)) +
                    f' | {median_text} |')
    rows += ['', '![Optimal move count by stage](curve.svg)']
    return '\n'.join(rows) + '\n'


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write('usage: curve.py OUT.svg OUT.md [CHECK-OUTPUT]\n')
        return 2
    source = open(argv[3], encoding='utf-8') if len(argv) == 4 else sys.stdin
    counts = read_counts(source)
    if not counts:
        sys.stderr.write('curve.py: no stage counts in the input\n')
        return 1
    with open(argv[1], 'w', encoding='utf-8', newline='\n') as f:
        f.write(svg(counts))
    with open(argv[2], 'w', encoding='utf-8', newline='\n') as f:
        f.write(table(counts))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
