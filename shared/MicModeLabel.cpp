#include "shared/MicModeLabel.h"

#include <QCoreApplication>

namespace amarel {

QString MicModeLabel::shortLabel(const QString& rawValue) {
    if (rawValue == QLatin1String("wideSpectrum"))
        //% "Wide"
        return qtTrId("mic.wide.short");
    if (rawValue == QLatin1String("voiceIsolation"))
        //% "Voice"
        return qtTrId("mic.voice.short");
    if (rawValue == QLatin1String("standard"))
        //% "Standard"
        return qtTrId("mic.standard.short");
    return QString(QChar(0x2014));
}

} // namespace amarel
