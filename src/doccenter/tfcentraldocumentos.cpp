/*
 * Makes the document center window delete itself when it is closed.
 */
#include "doccenter/tfcentraldocumentos.h"

TfCentralDocumentos::TfCentralDocumentos(QWidget* parent) : TfzCentralDocumentos(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}
