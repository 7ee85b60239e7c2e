#pragma once

#include <QWidget>

class QLabel;

// The window on screen while the program starts: a picture with the maker's
// notice, the version and "loading".
class TFormSplash : public QWidget
{
public:
    TFormSplash();

    QLabel *Image1;
    QLabel *LblAuthor;
    QLabel *LblVersion;
    QLabel *LblProgress;
};
