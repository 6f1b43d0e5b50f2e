/*
 * Hands the process arguments to QuillonApp::run() and returns its exit code.
 */
#include "app/QuillonApp.h"

int main(int argc, char *argv[])
{
    return QuillonApp::run(argc, argv);
}
