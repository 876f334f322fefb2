#pragma once
// The program's splash: product name, version and release date, copyright and
// comments, and the start-up progress.
#include "app/tfzsplash.h"

class TfSplash : public TfzSplash {
    Q_OBJECT
public:
    explicit TfSplash(QWidget* parent = nullptr);
};
