#pragma once
// Installs the Brazilian formats as the program's default locale, before any
// window shows a number or a date. The texts themselves come from formats.h
// (DateText, ValueText, CurrencyText).

// pt_BR as QLocale's default: "," decimals, "." thousands, dd/MM/yyyy dates.
void InstallBrazilianLocale();
