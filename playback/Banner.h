#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The promotion texts are stored with every byte raised by a fixed offset.
inline constexpr int BannerTextOffset = 7;

// Takes the offset off every byte. The result is text in the system code page.
QByteArray UnscrambleText(QByteArrayView stored);
