// GrantGrid: start-up only. The window and everything below it live in the layer libraries.

#include "editor/Form1.h"
#include "editor/StartUp.h"
#include "toolkit/Application.h"

int main(int argc, char** argv)
{
    StartUp(argc, argv);
    TForm1 form(nullptr);
    form.Show();
    return Application().Run();
}
