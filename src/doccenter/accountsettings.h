#pragma once
// An account of emails.ini as the connection settings of a sending, with the
// reason it cannot be used as it stands.
#include "doccenter/emailaccounts.h"
#include "doccenter/smtpsending.h"

// The text of a port field as a TCP port; 0 when it is none.
int PortNumber(const QString& text);

// Why the account cannot send (no address, a bad port, a missing certificate
// file), in Portuguese; empty when it can.
QString AccountProblem(const EmailAccount& account);

// The settings of a sending through the account; the password only when the
// account authenticates.
SmtpSettings AccountSmtpSettings(const EmailAccount& account, const QString& password);
