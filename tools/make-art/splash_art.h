#pragma once
// The splash picture, bitmap 157.
#include <QImage>

QImage SplashPicture();
