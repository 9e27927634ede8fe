#pragma once

// What an engine page holds, read back by the print tests.

#include "print/zub_vp_engine.h"
#include "print/zub_vpe_objects.h"

#include <QStringList>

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

} // namespace printtest
