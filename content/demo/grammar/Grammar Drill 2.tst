1. Neither the teacher nor the students ______ in the classroom now.
B
A. is
B. are
C. was
D. has been
2. Every boy and every girl in the class ______ a new dictionary.
A
A. has
B. have
C. are having
D. having
3. The number of students in our school ______ about three thousand.
B
A. are
B. is
C. have
D. were
4. This box is ______ than that one, so let me carry it.
D
A. more heavy
B. heavy
C. heaviest
D. heavier
5. The more you practise, ______ you will speak.
A
A. the better
B. better
C. the best
D. best
6. Of the two brothers, Jack is the ______.
C
A. tall
B. tallest
C. taller
D. most tall
7. She is very good ______ playing the piano.
D
A. in
B. on
C. with
D. at
8. The success of the plan depends ______ everyone's help.
C
A. in
B. of
C. on
D. at
9. I'm looking forward to ______ from you soon.
D
A. hear
B. be heard
C. have heard
D. hearing
10. Hardly had he arrived at the station ______ it began to rain.
B
A. than
B. when
C. as
D. then
11. Only then ______ how important good health was.
C
A. I realized
B. realized I
C. did I realize
D. I did realize
12. So difficult ______ that few students could work it out.
B
A. the problem was
B. was the problem
C. the problem is
D. is the problem
13. ______ is known to all, the earth goes around the sun.
C
A. It
B. That
C. As
D. What
14. He is one of the students who ______ always ready to help others.
A
A. are
B. is
C. was
D. has
15. The reason ______ he was late was that he had missed the bus.
A
A. why
B. because
C. what
D. which
16. I will never forget the years ______ I spent in the countryside.
D
A. when
B. where
C. what
D. that
17. He asked me ______ I had finished my homework.
C
A. that
B. what
C. whether
D. which
18. We will go for a picnic tomorrow ______ it rains.
B
A. if
B. unless
C. because
D. since
19. The old man has two sons, ______ are doctors.
B
A. both of them
B. both of whom
C. all of whom
D. neither of them
20. It was not until midnight ______ he went to bed.
A
A. that
B. when
C. before
D. since
21. You ______ have left your umbrella at home; it rained all afternoon.
A
A. shouldn't
B. mustn't
C. can't
D. needn't
22. He ______ be at home now; I saw him in the library a minute ago.
D
A. mustn't
B. needn't
C. shouldn't
D. can't
23. There ______ a pen and two books on the desk.
C
A. are
B. have
C. is
D. has
24. ______ of the money has been spent on books.
A
A. Two thirds
B. Two third
C. Second three
D. Two-three
25. My father ______ for this company since 2015.
C
A. works
B. worked
C. has been working
D. is working
26. Tom, together with his parents, ______ to visit us next week.
B
A. are coming
B. is coming
C. come
D. have come
27. She made her son ______ his room before he went out.
A
A. clean
B. to clean
C. cleaning
D. cleaned
28. The boy was seen ______ into the building with a big bag.
D
A. go
B. goes
C. gone
D. to go
29. I've lost my pen, so I'll have to buy ______.
B
A. it
B. one
C. that
D. this
30. ______ you have finished your work, you may go home.
A
A. Now that
B. Even though
C. Unless
D. Until
