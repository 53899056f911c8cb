/*
 * Hands the command line to AnalyzerApp and exits with run()'s result.
 */
#include "app/AnalyzerApp.h"

int main(int argc, char** argv) {
    tk::AnalyzerApp app(argc, argv);
    return app.run();
}
