/*
 * Lays a prepared report out on one worksheet by turning the edges of its texts into a grid.
 * Columns come from the left and right edges of the texts on all pages, and rows come from the top
 * and bottom edges page by page, each page stacked under the one before. Each text goes into the
 * cell or merged range its rectangle covers; if those cells are taken, it falls back to its
 * top-left cell or is dropped. Lines and rectangles are not written.
 */
#include "reports/reportexport.h"

#include "reports/exportfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <xlsxwriter.h>

namespace {

// Edges closer than this fall on the same grid line.
constexpr double kGridSnap = 1.0;   // mm

// Sorted grid lines from a list of positions, close ones merged.
std::vector<double> gridLines(std::vector<double> positions)
{
    // Each position is compared with the last kept line, not the last one seen: 0, 10.2, 10.8 and
    // 11.5 keep 0, 10.2 and 11.5.
    std::sort(positions.begin(), positions.end());
    std::vector<double> lines;
    for (const double p : positions) {
        if (lines.empty() || p - lines.back() >= kGridSnap)
            lines.push_back(p);
    }
    return lines;
}

// Index of the grid line nearest at or before position.
int lineIndex(const std::vector<double>& lines, double position)
{
    const auto it = std::upper_bound(lines.begin(), lines.end(), position + kGridSnap / 2);
    return std::max(0, int(it - lines.begin()) - 1);
}

struct CellFormatKey {
    QString family;
    double size;
    bool bold, italic, underline, wrap;
    int alignment;
    bool operator==(const CellFormatKey&) const = default;
};

size_t qHash(const CellFormatKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.family, key.size, key.bold, key.italic, key.underline, key.wrap, key.alignment);
}

class XlsxWriter {
public:
    explicit XlsxWriter(lxw_workbook* workbook) : m_workbook(workbook) {}

    lxw_error write(const PreparedReport& report)
    {
        lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, "Relatório");
        if (!sheet)
            return LXW_ERROR_MEMORY_MALLOC_FAILED;
        worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);

        // Columns: the left and right edges of every text on every page.
        std::vector<double> xs{0.0};
        // All pages share the columns. Starting the list at 0 makes the first column begin at the
        // page edge, and only texts that have lines count.
        for (const PreparedPage& page : report.pages) {
            for (const PreparedItem& item : page.items) {
                if (item.kind == PreparedItem::Kind::Text && !item.lines.isEmpty()) {
                    xs.push_back(item.rect.left());
                    xs.push_back(item.rect.right());
                }
            }
        }
        const std::vector<double> columns = gridLines(xs);
        // Column c lies between grid lines c and c+1, so n lines make n-1 columns.
        for (size_t c = 0; c + 1 < columns.size(); ++c) {
            // Excel measures columns in characters of about 1.9 mm.
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), (columns[c + 1] - columns[c]) / 1.9, nullptr);
        }

        // Rows: the top and bottom edges of the texts, page after page.
        lxw_row_t firstRow = 0;
        for (const PreparedPage& page : report.pages) {
            // Adding 0 and the page height makes the page's rows cover its full height, so the
            // next page starts below it. Row heights are in points, so a 5 mm gap gives 14.17.
            std::vector<double> ys{0.0, page.size.height()};
            for (const PreparedItem& item : page.items) {
                if (item.kind == PreparedItem::Kind::Text && !item.lines.isEmpty()) {
                    ys.push_back(item.rect.top());
                    ys.push_back(item.rect.bottom());
                }
            }
            const std::vector<double> rows = gridLines(ys);
            for (size_t r = 0; r + 1 < rows.size(); ++r)
                worksheet_set_row(sheet, lxw_row_t(firstRow + r), (rows[r + 1] - rows[r]) * 72.0 / 25.4, nullptr);

            QSet<quint64> used;
            for (const PreparedItem& item : page.items) {
                if (item.kind != PreparedItem::Kind::Text || item.lines.isEmpty())
                    continue;
                const int top = lineIndex(rows, item.rect.top());
                const int bottom = std::max(top, lineIndex(rows, item.rect.bottom()) - 1);
                const int left = lineIndex(columns, item.rect.left());
                int right = std::max(left, lineIndex(columns, item.rect.right()) - 1);
                // A range that overlaps cells taken by an earlier text is cut down to its top-left
                // cell alone.
                if (!claim(used, top, bottom, left, right)) {
                    right = left;
                    if (!claim(used, top, top, left, left))
                        continue;   // drawn over another text: keep the first
                    const lxw_error e = place(sheet, firstRow + top, firstRow + top, left, left, item);
                    if (e != LXW_NO_ERROR)
                        return e;
                    continue;
                }
                const lxw_error e = place(sheet, firstRow + top, firstRow + bottom, left, right, item);
                if (e != LXW_NO_ERROR)
                    return e;
            }
            // A page shorter than the snap yields one line and no rows, but it still moves the
            // next page down by one row.
            firstRow += lxw_row_t(std::max<size_t>(1, rows.size() - 1));
        }
        return LXW_NO_ERROR;
    }

private:
    static bool claim(QSet<quint64>& used, int top, int bottom, int left, int right)
    {
        // The first pass only checks, so a failed claim reserves nothing. Each cell is keyed by
        // its row shifted 20 bits left, OR-ed with its column.
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                if (used.contains(quint64(r) << 20 | quint64(c)))
                    return false;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                used.insert(quint64(r) << 20 | quint64(c));
        return true;
    }

    lxw_error place(lxw_worksheet* sheet, lxw_row_t top, lxw_row_t bottom, int left, int right, const PreparedItem& item)
    {
        const QByteArray text = item.lines.join(u'\n').toUtf8();
        lxw_format* format = formatFor(item);
        if (top == bottom && left == right)
            return worksheet_write_string(sheet, top, lxw_col_t(left), text.constData(), format);
        return worksheet_merge_range(sheet, top, lxw_col_t(left), bottom, lxw_col_t(right), text.constData(), format);
    }

    lxw_format* formatFor(const PreparedItem& item)
    {
        // Only the horizontal alignment bits are kept, and wrap is on only for texts of more than
        // one line, so their newlines show.
        const CellFormatKey key{item.font.family, item.font.size, item.font.bold, item.font.italic, item.font.underline,
                                item.lines.size() > 1, int(item.alignment & Qt::AlignHorizontal_Mask)};
        // QHash::value gives nullptr for a missing key, so each distinct key creates one workbook
        // format, which later texts reuse.
        if (lxw_format* existing = m_formats.value(key))
            return existing;
        lxw_format* format = workbook_add_format(m_workbook);
        const QByteArray family = key.family.toUtf8();
        format_set_font_name(format, family.constData());
        format_set_font_size(format, key.size);
        if (key.bold)
            format_set_bold(format);
        if (key.italic)
            format_set_italic(format);
        if (key.underline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        if (key.wrap)
            format_set_text_wrap(format);
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        if (key.alignment == Qt::AlignHCenter)
            format_set_align(format, LXW_ALIGN_CENTER);
        else if (key.alignment == Qt::AlignRight)
            format_set_align(format, LXW_ALIGN_RIGHT);
        m_formats.insert(key, format);
        return format;
    }

    lxw_workbook* m_workbook;
    QHash<CellFormatKey, lxw_format*> m_formats;
};

} // namespace

bool ExportXlsx(const PreparedReport& report, const QString& fileName, QString* error)
{
    // The workbook is written beside the target and moved over it only when complete.
    const QString partial = fileName + QStringLiteral(".part");
    const QByteArray partialPath = QFile::encodeName(partial);
    // The folder is checked first because libxlsxwriter writes the file only when the workbook is
    // closed.
    if (!QFileInfo(QFileInfo(fileName).absolutePath()).isWritable()) {
        *error = CannotWriteText(fileName, QStringLiteral("a pasta não permite gravação"));
        return false;
    }
    lxw_workbook* workbook = workbook_new(partialPath.constData());
    if (!workbook) {
        *error = CannotWriteText(fileName, QStringLiteral("falta de memória"));
        return false;
    }
    lxw_error result = XlsxWriter(workbook).write(report);
    // workbook_close runs even after a failed write so the workbook is released, and a write error
    // takes precedence over a close error.
    const lxw_error closed = workbook_close(workbook);
    if (result == LXW_NO_ERROR)
        result = closed;
    if (result != LXW_NO_ERROR) {
        QFile::remove(partial);
        *error = CannotWriteText(fileName, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    // The workbook was built in a ".part" file beside the target and replaces it only here. errno
    // is read right after the failed rename, and every failure path removes the partial file.
    if (std::rename(partialPath.constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(partial);
        *error = CannotWriteText(fileName, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}
