#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The promotion texts are stored with every byte raised by a fixed offset.
inline constexpr int BannerTextOffset = 7;

// Takes the offset off every byte. The result is text in the system code page.
QByteArray UnscrambleText(QByteArrayView stored);

// The stored form of a text; the inverse of UnscrambleText for bytes that
// survive the offset.
QByteArray ScrambleText(QByteArrayView text);
