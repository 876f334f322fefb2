#pragma once
// The main of a benchmark that needs an application object (fonts, widgets):
// an offscreen QApplication unless a platform is chosen, then every registered benchmark.
int RunBenchmarksWithApplication(int argc, char** argv);
