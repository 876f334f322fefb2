#pragma once
// The default templates shipped with the program.
#include <QString>
#include <QStringList>

// File names of the templates the program ships ("ReceitaNormal.fr3", ...).
QStringList DefaultReportNames();

// The shipped copy of a template, as a resource path (":/reports/Recibo.fr3").
QString DefaultReportResource(const QString& name);

// Copies every shipped template that is missing into the reports folder (which
// ends with "/"); a template already there, edited or not, is left alone.
// Returns the names copied. A folder that cannot be written is reported.
QStringList InstallDefaultReports(const QString& reportsFolder);
