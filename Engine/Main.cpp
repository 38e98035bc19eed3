// Program entry: replaced by the system manager's start-up as the runtime lands.
int main()
{
    return 0;
}
