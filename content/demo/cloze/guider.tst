完形填空解题技巧
Cloze Strategies and Context Clues
