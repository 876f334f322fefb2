#pragma once
// The schema as two ordered script lists (definitions and rows).
#include <QStringList>

QStringList SchemaScripts();
QStringList DataScripts();
