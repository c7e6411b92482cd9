1. By the time we arrived at the cinema, the film ______ for twenty minutes.
D
A. have begun
B. was beginning
C. has been on
D. had been on
2. I ______ in this city since I graduated from college.
C
A. live
B. lived
C. have lived
D. am living
3. If it ______ tomorrow, the sports meeting will be put off.
A
A. rains
B. will rain
C. rained
D. is raining
4. If I ______ you, I would take the job at once.
C
A. am
B. was being
C. were
D. had been
5. The teacher suggested that each of us ______ a diary in English.
D
A. keeps
B. kept
C. would keep
D. keep
6. If he had taken my advice, he ______ into trouble.
C
A. would not get
B. will not get
C. would not have got
D. had not got
7. I wish I ______ more time to travel when I was young.
B
A. have
B. had had
C. would have
D. have had
8. Would you mind ______ the door? It's cold in here.
C
A. close
B. to close
C. closing
D. closed
9. We decided ______ the museum on Sunday.
D
A. visit
B. visiting
C. visited
D. to visit
10. Please remember ______ the lights when you leave the room.
A
A. to turn off
B. turning off
C. turn off
D. turned off
11. I remember ______ this man somewhere before, but I can't recall his name.
B
A. to see
B. seeing
C. see
D. to be seen
12. The news was so ______ that everyone was ______.
A
A. surprising; surprised
B. surprised; surprising
C. surprising; surprising
D. surprised; surprised
13. ______ from the top of the tower, the city looks like a garden.
B
A. Seeing
B. Seen
C. To see
D. Having seen
14. ______ his homework, the boy went out to play football.
C
A. Finishing
B. Finished
C. Having finished
D. To finish
15. The bridge ______ now will be open to traffic next year.
A
A. being built
B. built
C. to build
D. is being built
16. The meeting ______ tomorrow is very important; don't be late.
B
A. held
B. to be held
C. holding
D. has been held
17. This is the house ______ my grandfather was born.
D
A. which
B. that
C. when
D. where
18. Do you still remember the day ______ we first met?
B
A. which
B. on which
C. in which
D. at which
19. ______ surprised us most was that he passed the exam without studying.
A
A. What
B. That
C. Which
D. It
20. I don't know ______ he will come to the party or not.
C
A. if
B. that
C. whether
D. what
21. ______ he is young, he knows a lot about the world.
B
A. Because
B. Although
C. Unless
D. Since
22. You won't pass the exam ______ you work harder.
A
A. unless
B. if
C. because
D. when
23. The letter ______ yesterday, so you should get it today.
A
A. was posted
B. has posted
C. posted
D. is posted
24. A new library ______ in our school at present.
D
A. is built
B. has built
C. builds
D. is being built
25. The windows are very dirty; they need ______.
B
A. clean
B. cleaning
C. to clean
D. cleaned
26. He ______ to Beijing twice, but he ______ there last year.
A
A. has been; didn't go
B. has gone; didn't go
C. has been; hasn't gone
D. went; hasn't gone
27. Not until he got home ______ that his wallet was missing.
B
A. he realized
B. did he realize
C. he did realize
D. realized he
28. It was in this small room ______ the famous writer wrote his first novel.
C
A. which
B. where
C. that
D. when
29. She would rather you ______ here tomorrow than today.
D
A. come
B. will come
C. coming
D. came
30. It is high time that we ______ something to protect the environment.
B
A. do
B. did
C. will do
D. have done
