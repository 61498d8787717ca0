// The program that proves a game folder links against the folders below it alone; it is built,
// never run.
int main() {
    return 0;
}
