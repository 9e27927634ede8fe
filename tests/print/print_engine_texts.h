#pragma once

// What an engine page holds, read back by the print tests.

#include "print/zub_vp_engine.h"
#include "print/zub_vpe_objects.h"

#include <QStringList>

#include <map>

namespace printtest
{

// The text objects of an engine page (from 1), in order.
inline QStringList PageTexts(const TQKVPEngine &engine, int page)
{
    QStringList texts;
    const TVPEPage *vpePage = engine.Pages().Item(page - 1);
    for (int i = 0; i < vpePage->Count(); ++i) {
        if (const auto *text = dynamic_cast<const TVPEWideStringTextObject *>(vpePage->Item(i)))
            texts.append(text->Text);
    }
    return texts;
}

// The number of picture objects on an engine page (from 1).
inline int PagePictures(const TQKVPEngine &engine, int page)
{
    int count = 0;
    const TVPEPage *vpePage = engine.Pages().Item(page - 1);
    for (int i = 0; i < vpePage->Count(); ++i) {
        if (dynamic_cast<const TVPEPictureObject *>(vpePage->Item(i)))
            ++count;
    }
    return count;
}

// The text objects of an engine page (from 1) as lines: the texts that
// start at the same height, left to right, joined by " | "; top to bottom.
inline QStringList PageLines(const TQKVPEngine &engine, int page)
{
    std::map<int, std::map<int, QString>> rows;
    const TVPEPage *vpePage = engine.Pages().Item(page - 1);
    for (int i = 0; i < vpePage->Count(); ++i) {
        if (const auto *text = dynamic_cast<const TVPEWideStringTextObject *>(vpePage->Item(i)))
            rows[text->Top][text->Left] = text->Text.trimmed();
    }
    QStringList lines;
    for (const auto &[top, texts] : rows) {
        QStringList parts;
        for (const auto &[left, text] : texts)
            parts << text;
        lines << parts.join(QStringLiteral(" | "));
    }
    return lines;
}

} // namespace printtest
