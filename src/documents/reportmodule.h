#pragma once
// The one template binding module of the run. The start-up creates it after
// the main window; every document window prints through it. A window opened
// before that (a test, a tool) creates it on first use.
class TfReports;

TfReports& ReportModule();
void CreateReportModule();
// Releases it with its connection (the program's end).
void ReleaseReportModule();
