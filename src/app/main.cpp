// Placeholder until the application runner lands.
int main() { return 0; }
