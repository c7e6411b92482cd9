мЙпна╥о╟р╩
Cloze Practice 2
