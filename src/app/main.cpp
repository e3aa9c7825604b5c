#include <cstdio>

int main()
{
    std::puts("GrantGrid: the main window is not built yet.");
    return 0;
}
