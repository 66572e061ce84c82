// What a page shows against what the document computes: the figures a page's widgets display
// (edits, labels, lists and grids), read as the user reads them, and the figures of a document
// (every number of its data, its objects, their methods' inputs and results and the report data
// its outputs take). A figure the page shows is either one of the document's, in the page's
// format, or a figure only the page worked out; and it is the figure a page opened afresh on the
// reopened document shows, or the page left it stale.
#pragma once

#include "LiveAgainstFresh.h"
#include "QXCore.h"
#include "QXQt.h"
#include "QXStringEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace pagefigures {

// The mark of a free text's key: a text that looks like a number (a telephone, a postcode) is the
// user's, not a figure of the document's.
inline constexpr const char *kText = " (text)";

// Where a widget stands in its page: the chain of its names (the class and its place among
// siblings of that class where it has none), the same for a page opened on another document of
// the same shape.
inline std::string WidgetKey(const QWidget *widget, const QWidget *page)
{
    std::string key;
    for (const QWidget *w = widget; w && w != page; w = w->parentWidget()) {
        std::string name = w->objectName().toStdString();
        if (name.empty() || name.rfind("qt_", 0) == 0) {
            name = w->metaObject()->className();
            int index = 0;
            if (const QObject *parent = w->parent())
                for (const QObject *sibling : parent->children()) {
                    if (sibling == w)
                        break;
                    index += sibling->metaObject() == w->metaObject();
                }
            name += "#" + std::to_string(index);
        }
        key = name + (key.empty() ? "" : "/" + key);
    }
    return key;
}

// A figure as the pages write it: a number with blanks between thousands and a decimal comma,
// with a unit or none; false for any other text. decimals: how many it shows.
inline bool ReadFigure(const QString &shown, double &value, int &decimals)
{
    QString text = shown.trimmed();
    for (const char *unit : {"Kč/m2", "Kč/m²", "Kč", "%", "m2", "m3", "m²", "m³", "let", "ks"})
        if (text.endsWith(QString::fromUtf8(unit))) {
            text.chop(QString::fromUtf8(unit).size());
            text = text.trimmed();
            break;
        }
    text.remove(QChar(u' '));
    text.remove(QChar(0xA0));
    if (text.isEmpty())
        return false;
    const int comma = static_cast<int>(text.indexOf(QChar(u',')));
    decimals = comma < 0 ? 0 : static_cast<int>(text.size()) - comma - 1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c.isDigit() || (c == QChar(u'-') && i == 0) || (c == QChar(u',') && i == comma && i > 0)))
            return false;
    }
    text.replace(QChar(u','), QChar(u'.'));
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && decimals <= 6;
}

// Every text a page shows in its visible widgets, by the widget's key (a row and column of a
// list or grid after it).
inline std::map<std::string, QString> ShownTexts(QWidget *page)
{
    std::map<std::string, QString> texts;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(page))
            continue;
        const std::string key = WidgetKey(w, page);
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // an edit of a combo box or a spin box shows a choice, not a figure of its own
            if (!qobject_cast<QWidget *>(edit->parent()) || edit->parentWidget() == page ||
                !edit->parentWidget()->inherits("QComboBox"))
                texts[key + (dynamic_cast<TQXStringEdit *>(edit) ? std::string(kText) : std::string())] = edit->text();
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            texts[key] = label->text();
        } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
            for (int r = 0; r < tree->topLevelItemCount(); ++r)
                for (int c = 0; c < tree->columnCount(); ++c)
                    texts[key + "[" + std::to_string(r) + "," + std::to_string(c) + "]"] =
                        tree->topLevelItem(r)->text(c);
        } else if (auto *table = qobject_cast<QTableWidget *>(w)) {
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (const QTableWidgetItem *item = table->item(r, c))
                        texts[key + "[" + std::to_string(r) + "," + std::to_string(c) + "]"] = item->text();
        }
    }
    return texts;
}

// Every number of the document: its data, each object's data and each of its methods' input and
// results (used or not: a page shows them all), expressions by their value and texts that are a
// year, and the report data the outputs prepare from it. Sorted.
inline std::vector<double> DocumentFigures(TQXReview &review)
{
    std::vector<double> figures;
    const auto gather = [&figures](TQXDataObject &data) {
        std::vector<livefresh::TStep> path;
        livefresh::Walk(data, path, false, 0xFFFF,
                        [&figures](TQXDataObject &holder, const std::vector<livefresh::TStep> &at, uint8_t type) {
                            const char *item = at.back().Item.c_str();
                            double value = NAN;
                            if (type == QX_EXPRESSION) {
                                value = holder.GetExpression(item).Evaluate();
                            } else if (type == QX_STRING) {
                                const std::string text = holder.GetString(item).ToCharPtr();
                                if (!text.empty() && text.size() <= 9 &&
                                    text.find_first_not_of("0123456789") == std::string::npos)
                                    value = std::stod(text);
                            } else if (type != QX_BOOL) {
                                const std::string text = livefresh::ValueText(holder, item, type);
                                if (!text.empty() && text != "nan")
                                    value = std::stod(text);
                            }
                            if (std::isfinite(value))
                                figures.push_back(value);
                        });
    };
    const TQXTreeEdits::TReading reading;
    gather(review.Data);
    for (bool future : {false, true})
        for (uint16_t o = 0; o < review.GetObjectCount(future); ++o) {
            TQXObject *object = review.GetObject(o, future);
            gather(object->Data);
            for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
                if (TQXMethod *method = object->GetMethod(m)) {
                    gather(method->Data);
                    gather(method->Result);
                }
        }
    if (std::unique_ptr<TQXDataObject> prepared(review.PrepareData()); prepared)
        gather(*prepared);
    std::sort(figures.begin(), figures.end());
    return figures;
}

// The document has the figure the page shows with so many decimals: one that rounds to it.
inline bool HasFigure(const std::vector<double> &figures, double shown, int decimals)
{
    const double half = 0.5 * std::pow(10.0, -decimals) + 1e-9 * std::max(1.0, std::fabs(shown));
    const auto from = std::lower_bound(figures.begin(), figures.end(), shown - half);
    return from != figures.end() && *from <= shown + half;
}

// What a page shows that the document does not say, one line each: a figure that differs from
// the one the same page shows opened afresh on the reopened document (stale), and a figure that
// none of the reopened document's figures gives (the page's own). Texts of no figure, and
// figures the user is typing, are left out.
inline std::vector<std::string> PageFaults(const std::map<std::string, QString> &live,
                                           const std::map<std::string, QString> &fresh,
                                           const std::vector<double> &figures)
{
    std::vector<std::string> faults;
    for (const auto &[key, text] : live) {
        double value = 0;
        int decimals = 0;
        const bool figure = ReadFigure(text, value, decimals);
        const auto other = fresh.find(key);
        double freshValue = 0;
        int freshDecimals = 0;
        const bool freshFigure = other != fresh.end() && ReadFigure(other->second, freshValue, freshDecimals);
        if (!figure && !freshFigure)
            continue;
        if (other != fresh.end() && other->second != text)
            faults.push_back(key + ": shows \"" + text.toStdString() + "\", afresh \"" +
                             other->second.toStdString() + "\"");
        else if (figure && !key.ends_with(kText) && !HasFigure(figures, value, decimals))
            faults.push_back(key + ": shows \"" + text.toStdString() + "\", a figure the document does not have");
    }
    return faults;
}

}  // namespace pagefigures
